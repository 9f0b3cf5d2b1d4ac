#pragma once
// The tutorial's 3-D arrow: it stands bobbing over a near target, or lies on the ground a few
// steps from the player pointing at a far one. It hides for a moment after every change of
// target, so it does not flicker between targets.
#include <limits>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class TutoArrow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> VisualRoot;
    engine::Ref<engine::Transform> ArrowRoot;
    engine::Ref<engine::Transform> VisibilityTester;
    float PointingHeightMin = 1.5f;
    float PointingHeightMax = 3;
    float TargetingDistance = 2.5f;
    float AnimationSpeed = 2;

    static constexpr float CoolDown = 2;
    // Nearer than this (depth counting half) the arrow stands over its target.
    static constexpr float NearDistance = 4.5f;

    void SetTarget(engine::Transform* target, const engine::Vector3& overridePoint = engine::Vector3::Zero());
    engine::Transform* Target() const { return _target.Get(); }
    const engine::Vector3& OverridePoint() const { return _override; }
    // Where the arrow leads: the override point when there is one, else the target's place.
    engine::Vector3 TargetPoint() const;
    bool Visible() const { return _visible; }
    bool InCoolDown() const { return _inCoolDown; }

private:
    void Update() override;

    engine::Ref<engine::Transform> _target;
    engine::Vector3 _override;
    engine::Ref<engine::Transform> _previousTarget;
    engine::Ref<engine::Transform> _player;
    bool _visible = false;
    bool _inCoolDown = false;
    float _lastChange = std::numeric_limits<float>::lowest();
};
