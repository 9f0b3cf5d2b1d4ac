/*
 * Bounce sets a strength and a random phase. Update then fades the strength and advances the time,
 * while Swing, called from FixedUpdate, turns both into rotations. Once _swinging drops, both
 * return at once and the transforms keep their last pose. The squeeze is separate and lives in the
 * renderer's property block.
 */
#include "minigames/Udder.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/render/MaterialPropertyBlock.h"

void Udder::Bounce(float intensity) {
    _phase = engine::Random::Range(-0.25f, 0.25f);
    _intensity = intensity;
    _bounceTime = 0;
    _swinging = true;
}

void Udder::Stop() {
    _intensity = 0;
    _swinging = false;
}

void Udder::DesynchPendulum() { _phase = engine::Random::Range(-0.25f, 0.25f); }

void Udder::Swing() {
    if (!_swinging) return;
    if (engine::Transform* x = XRot.Get())
        x->SetLocalEulerAngles({_intensity * std::sin(_bounceTime * BounceSpeed + _phase), 0, 0});
    if (engine::Transform* y = YRot.Get()) y->SetLocalEulerAngles({0, 0, (_bounceTime + _phase) * 360});
}

void Udder::Update() {
    if (!_swinging) return;
    const float dt = engine::Time::DeltaTime();
    // The strength falls by 5 a second, so Bounce(10) swings for about two seconds.
    _intensity = std::max(0.0f, _intensity - 5 * dt);
    _bounceTime += dt;
    if (_intensity <= 0.01f) _swinging = false;
}

float Udder::Extrusion() const {
    const engine::MeshRenderer* r = UdderVisual.Get();
    return r ? r->PropertyBlock().GetFloat("_ExtrusionZ") : 0.0f;
}

void Udder::SetExtrusion(float value) {
    engine::MeshRenderer* r = UdderVisual.Get();
    if (!r) return;
    engine::MaterialPropertyBlock block;
    // Reading the current block first keeps its other properties through the write.
    r->GetPropertyBlock(block);
    block.SetFloat("_ExtrusionZ", value);
    r->SetPropertyBlock(block);
}
