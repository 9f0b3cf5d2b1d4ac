/*
 * Moves the bee each frame to a point sampled from smooth noise and turns it along the line
 * between its last two positions. The random seed drawn in Start gives each bee its own path.
 */
#include "actors/BeeController.h"

#include "engine/loop/Time.h"
#include "engine/scene/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

float BeeController::Fbm(float t, float seed) { return engine::Mathf::FractalNoise(t, seed, 4); }

void BeeController::Start() { _seed = engine::Random::Range(0.0f, 1000.0f); }

void BeeController::OnEnable() {
    // Drops trail points left from before a disable, which would otherwise draw a streak to the
    // new position.
    if (engine::TrailRenderer* trail = Trail.Get()) trail->Clear();
}

void BeeController::Update() {
    const float t = engine::Time::Now() * speed;
    // Height is sampled at a quarter of the pace, so it drifts more slowly than the sideways
    // motion. With the default values, noise of 0.5 gives a height of 3.5.
    const engine::Vector3 p(Fbm(t, _seed) * HorizontalRadius, PathHeigh + Fbm(0.25f * t, _seed + 10) * VerticalRadius,
                            Fbm(t, _seed + 25) * HorizontalRadius);
    transform()->SetLocalPosition(p);
    const engine::Vector3 look = _lastPos - p;
    // A zero vector has no direction, so a bee that has not moved keeps its rotation.
    if (look.SqrMagnitude() > 0) transform()->SetRotation(engine::Quaternion::LookRotation(look));
    _lastPos = p;
}
