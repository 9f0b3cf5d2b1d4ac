#pragma once
// The floating marker over a field the player may work. Its look, placement and fade come
// with the interface; so far it only lives and goes.
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"

class AnimalController;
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
    // Over an animal, following it: its product's icon (coins for a bonus animal).
    void Init(AnimalController& animal) {}
    // Hides the sign for good.
    void Destroy();
    // A new sign from the template under the interface's sign root; none without one.
    static FieldSign* Spawn(const engine::TemplateRef& prefab);
    // Takes the sign down, if there is one.
    static void Remove(engine::Ref<FieldSign>& sign);
};
