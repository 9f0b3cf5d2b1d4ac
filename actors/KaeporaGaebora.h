#pragma once
// The owl: a guide that flies in, lands near the parcel the player should look at and says
// its hint in the shared bubble while the player stays near; then it flies off and goes.
#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

class Parcel;

class KaeporaGaebora : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> DustFX;
    engine::Ref<engine::Transform> Rig;
    float flyDuration = 3;
    float fleeDuration = 2.5f;
    // The parcel the owl points at (set by the summoner).
    engine::Ref<::Parcel> Parcel;
    float sqrDist = 0;

    void Init(const std::string& message);
    void ComeToParcel(const engine::Vector3& landingPos, std::function<void()> callback);
    bool IsJoiningPlayer() const;
    bool IsLanded() const { return _landed; }
    const std::string& Message() const { return _message; }
    void ShowBubble();
    void Flee();
    engine::Vector3 ComputeOwlFleePos(const ::Parcel* fromParcel) const;

    void Awake() override;
    void Update() override;

private:
    void Land(std::function<void()> callback);
    void PlayDust();

    engine::Ref<engine::Animator> _animator;
    bool _landed = false;
    bool _fleeing = false;
    std::string _message;
    engine::Tween _joinPlayerTween;
};
