/*
 * Places a fish each frame at a noise curve's point for the current time, keeping no velocity, so
 * its free path follows from seed, box and scaled time. Hook starts a tween that raises a ratio
 * from 0 to 1, by which Update blends from that curve onto the hook. Init comes first, as it sets
 * box and seed.
 */
#include "minigames/Fish.h"

#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using engine::Vector3;

void Fish::Init(const engine::Bounds& box) {
    _seed = engine::Random::Range(0.0f, 1000.0f);
    _box = box;
    _lastPosition = transform()->Position();
}

void Fish::Hook(engine::Transform* hook) {
    _hook = hook;
    if (engine::ParticleSystem* ps = System.Get(); ps && !ps->IsPlaying()) ps->Play();
    _hookTween.Kill();
    // A Ref instead of this, checked on each step, in case the fish is gone before the tween ends.
    engine::Ref<Fish> self(this);
    _hookTween = engine::Tweens::Float(0, 1, 1,
                                       [self](float r) {
                                           if (Fish* f = self.Get()) f->_hookRatio = r;
                                       })
                     .SetLink(gameObject())
                     .OnComplete([] { GameController::TriggerHaptics(HapticKind::ImpactMedium); });
}

float Fish::fbm(float t, float seed) { return engine::Mathf::FractalNoise(t, seed, 3); }

Vector3 Fish::GetHookVisualPos() const {
    const engine::Transform* hook = _hook.Get();
    if (!hook) return transform()->Position();
    const engine::Transform* mouth = HookHook.Get();
    return Vector3::Lerp(hook->Position(), mouth ? mouth->Position() : transform()->Position(), _hookRatio);
}

Vector3 Fish::RandomPointInBounds(const engine::Bounds& box) {
    const Vector3 size = box.extents * 2.0f;
    const float u = engine::Random::Value(), v = engine::Random::Value(), w = engine::Random::Value();
    return box.center + Vector3((u - 0.5f) * size.x, (v - 0.5f) * size.y, (w - 0.5f) * size.z);
}

Vector3 Fish::WanderPoint(float t) const {
    const Vector3 size = _box.extents * 2.0f;
    // The seed offsets give each axis its own curve, and the height changes at a quarter of the
    // pace.
    return Vector3(_box.center.x + fbm(t, _seed) * size.x, _box.center.y + fbm(0.25f * t, _seed + 10) * size.y,
                   _box.center.z + fbm(t, _seed + 25) * size.z);
}

void Fish::Update() {
    if (IsCaugth) return;
    const float t = engine::Time::Now() * speed;
    Vector3 position = WanderPoint(t);
    const engine::Transform* hook = _hook.Get();
    if (hook) {
        // The tighter the line, the less the fish jerks about the hook.
        const float k = 1 - LineTension;
        // At tension 0.5, k is 0.5 and the noise is scaled by 2 sideways and 0.4 in height; at 1
        // the target is the hook itself.
        const Vector3 target = hook->Position() + Vector3(fbm(5 * t, _seed) * 4 * k, fbm(2 * t, _seed + 10) * 0.8f * k,
                                                          fbm(5 * t, _seed + 25) * 4 * k);
        position = Vector3::Lerp(position, target, _hookRatio);
    }
    // A hooked fish above -1 points straight up. Otherwise it faces its motion, or keeps its
    // rotation when it hardly moved, as so short a vector gives no reliable direction.
    if (hook && position.y > -1) {
        transform()->SetRotation(engine::Quaternion::LookRotation(Vector3::Up(), Vector3::Forward()));
    } else if (const Vector3 motion = position - _lastPosition; motion.SqrMagnitude() > 1e-8f) {
        transform()->SetRotation(engine::Quaternion::LookRotation(motion));
    }
    _lastPosition = position;
    transform()->SetPosition(position);
}
