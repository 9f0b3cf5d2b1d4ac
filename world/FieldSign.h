#pragma once
// The floating marker over a field the player may work. Its look, placement and fade come
// with the interface; so far it only lives and goes.
#include "engine/scene/Component.h"

class Field;
class Tree;

namespace engine {
class Transform;
}

class FieldSign : public engine::Behaviour {
public:
    void Init(Field& field) {}
    // Over a tree, at the point given.
    void Init(Tree& tree, engine::Transform* root) {}
    // Hides the sign for good.
    void Destroy();
};
