#pragma once
// The shearing input: the finger on the fleece cuts the wool under it (at most about 30 cuts
// a second), wool tufts fly where it cuts, the clipper hums while the finger is down, and the
// camera circles the sheep.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "minigames/Paintable.h"

class SheepWoolCutter : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> SheepAnimator;
    std::vector<engine::Ref<engine::ParticleSystem>> Systems;
    std::vector<float> maxRates;
    float FXThreshold = 0.3f;

    // Painted share of the fleece after the last cut.
    float Progress = 0;

    void Init();
    void SheepMove();
    void SpawnWoolFXs(float ratio, const engine::RaycastHit* hit = nullptr);
    void StopAudio();
    void SetParticleEmissionValue(float ratio);

    ::Paintable* GetPaintable() const { return _paintable.Get(); }
    float CameraMove() const { return _cameraMove; }
    float ClipperVolume() const { return _clipperVolume; }

protected:
    void Update() override;

private:
    engine::Ref<::Paintable> _paintable;
    float _cameraMove = 0;
    engine::Ref<engine::AudioSource> _clipperSound;
    float _clipperVolume = 0;
    bool _canShaveSound = false;
    engine::Tween _sheepMoveTween;
    float _lastPaint = -1e9f;
    float _lastHaptic = -1e9f;
};
