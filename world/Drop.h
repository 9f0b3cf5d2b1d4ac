#pragma once
// A crop pick-up on the ground: collected into the inventory, flying its icon to the HUD, or
// attracted along an arc to a moving target.
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tween/Sequence.h"
#include "world/CropData.h"

class Drop : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> DropCenter;

    virtual void Init(const std::shared_ptr<CropData>& type, bool bonusDrop);
    // Most pick-ups one harvest or collection shows; what it pays does not depend on them.
    static constexpr int MaxShownDrops = 20;

    // After `delay` seconds of real time: `value` units into the inventory, the icon flies,
    // and the drop goes. Nothing is added when the drop is gone first. A value of 0 is the
    // show of units credited already.
    virtual void Collect(float delay, int value);
    // Flies along an arc to the target in 0.5 s, then goes and calls back.
    virtual void Attract(engine::Ref<engine::Transform> target, std::function<void()> onDropReachedTargetEvent);
    virtual void Destroy();

    const std::shared_ptr<CropData>& Type() const { return _type; }

    // A pick-up of the crop at `position`, initialised: flat from the shared pool while 3-D
    // pick-ups are off and the crop has a flat form, else a copy of the crop's template under
    // the world; none when neither can be made.
    static Drop* Spawn(const std::shared_ptr<CropData>& crop, const engine::Vector3& position, bool bonusDrop = false);

    // The bounce out of every pick-up: up 2 and down, up 1 and down, while it travels to its
    // landing point in 1 s, after a random start of up to 0.2 s; tied to the pick-up's life.
    static engine::Sequence Bounce(engine::Transform* t, const engine::Vector3& landing,
                                   std::function<void()> onLanded);

protected:
    std::shared_ptr<CropData> _type;
};
