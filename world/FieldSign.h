#pragma once
// The floating marker over a field the player may work. Its look, placement and fade come
// with the interface; so far it only lives and goes.
#include "engine/scene/Component.h"

class Field;
class Merchand;
class Tree;

namespace engine {
class Transform;
}

class FieldSign : public engine::Behaviour {
public:
    // Height above a followed object (animals, merchants).
    float AnimalOffset = 0;

    void Init(Field& field) {}
    // The coin sign over a merchant, following it.
    void Init(Merchand& merchant) {}
    // Over a tree, at the point given.
    void Init(Tree& tree, engine::Transform* root) {}
    // Hides the sign for good.
    void Destroy();
};
