#pragma once
// A fish of the underwater school. It wanders by smooth noise inside its box; once hooked it
// blends onto the hook over a second and jerks about it less the tighter the line is; once
// caught it stops moving.
#include <memory>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "world/CropData.h"

class Fish : public engine::Behaviour {
public:
    float speed = 0.25f;  // time scale of the wander
    engine::Ref<engine::ParticleSystem> System;
    std::shared_ptr<CropData> Data;
    bool IsCaugth = false;
    // Set every frame by the fishing game: its duel's tension, eased.
    float LineTension = 0;
    // The mouth, where the hook sits.
    engine::Ref<engine::Transform> HookHook;

    void Init(const engine::Bounds& box);
    void Hook(engine::Transform* hook);
    // Three octaves of noise around 0: amplitudes 1, 0.5, 0.25 at frequencies 1, 2, 4.
    static float fbm(float t, float seed);
    // Where the line ends: from the hook to the mouth by the hook ratio.
    engine::Vector3 GetHookVisualPos() const;
    static engine::Vector3 RandomPointInBounds(const engine::Bounds& box);

    bool IsRare() const { return Data && Data->TrackingName == "RareFish"; }
    bool IsHooked() const { return static_cast<bool>(_hook); }
    float HookRatio() const { return _hookRatio; }
    const engine::Bounds& Box() const { return _box; }
    // The wander point at game time t (unhooked).
    engine::Vector3 WanderPoint(float t) const;

private:
    void Update() override;

    engine::Bounds _box;
    float _seed = 0;
    engine::Ref<engine::Transform> _hook;
    float _hookRatio = 0;
    engine::Tween _hookTween;
    engine::Vector3 _lastPosition;
};
