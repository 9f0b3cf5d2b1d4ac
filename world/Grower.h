#pragma once
// A plant's growth animator, started when the plant appears on a crop cell: the plant pops up
// in two scale phases after a short real-time wait, or takes its grown look at once (a cell
// off screen, a world load). Variants add their own touch before or after.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"

class Grower : public engine::Behaviour {
public:
    // The animated growth runs.
    bool IsGrowing = false;
    engine::Vector3 StartScale = engine::Vector3::One();
    engine::Vector3 MiddleScale = engine::Vector3::One();
    engine::Vector3 EndScale = engine::Vector3::One();
    float Delay = 0;  // seconds of real time
    float StartPhaseTime = 0;
    engine::Ease StartPhaseEase = engine::Ease::OutElastic;
    float EndPhaseTime = 0;
    engine::Ease EndPhaseEase = engine::Ease::OutQuad;
    engine::Ref<engine::Transform> VisualRoot;
    // Unseen while it waits.
    bool FromZero = true;
    // A random world rotation when the plant starts.
    bool ResetGlobalRotation = false;
    engine::Ref<engine::GameObject> ActiveOnGrown;
    engine::Ref<engine::GameObject> DesactiveOnGrown;

    virtual void Grow(bool instant);

protected:
    void Start() override;

private:
    void Grown();
};
