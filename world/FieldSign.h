#pragma once
// The floating marker over a field, a tree, an animal or a merchant: there is work (or a sale)
// there. It hangs in the interface over its anchor, fades in, slides up, and fades out when
// its owner no longer wants it. A tree's sign shows the tree's fruit on its ring.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class AnimalController;
class Field;
class Merchand;
class Tree;

namespace engine {
class Transform;
}

class FieldSign : public engine::Behaviour {
public:
    engine::Ref<engine::Image> RingFill;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Image> BG;
    engine::Ref<engine::CanvasGroup> Group;
    engine::Ref<engine::RectTransform> Root;
    // Heights above the anchor, in world units (the template sets what fits the camera).
    float FieldYOffset = 65;
    float TreeYOffset = 130;
    float AnimalOffset = 0;
    engine::Color GreenStuffColor = engine::Color(0.30f, 0.69f, 0.31f, 1);
    engine::Color BlueStuffColor = engine::Color(0.13f, 0.59f, 0.95f, 1);

    void Init(Field& field);
    // Over a tree, at the point given; the ring shows its fruit.
    void Init(Tree& tree, engine::Transform* root);
    // Over an animal, following it: its product's icon (coins for a bonus animal).
    void Init(AnimalController& animal);
    void Init(engine::Transform& toFollow, const std::shared_ptr<engine::Sprite>& icon);
    // The coin sign over a merchant, following it.
    void Init(Merchand& merchant);
    // Fades the sign out, then it goes; a sign already going is left to go.
    void Destroy();
    bool IsHiding() const { return _hiding; }

    // A new sign from the template under the interface's sign root; none without one.
    static FieldSign* Spawn(const engine::TemplateRef& prefab);
    // Takes the sign down at once, if there is one (animals and merchants).
    static void Remove(engine::Ref<FieldSign>& sign);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void Appear(const std::shared_ptr<engine::Sprite>& icon, const engine::Color& background);
    void Place();

    engine::Vector3 _worldPos = NoAnchor();
    float _yOffset = 0;
    engine::Ref<Tree> _tree;
    engine::Ref<engine::Transform> _toFollow;
    float _rootHeight = 0;
    bool _hiding = false;

    static engine::Vector3 NoAnchor();
};
