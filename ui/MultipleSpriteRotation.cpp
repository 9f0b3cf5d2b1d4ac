/*
 * Turns a list of rects about z: each gets a random angle at the start, then its own speed times
 * the frame time on every update.
 */
#include "ui/MultipleSpriteRotation.h"

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"

void MultipleSpriteRotation::Start() {
    for (const auto& rt : RTs)
        if (engine::RectTransform* r = rt.Get())
            r->transform()->SetLocalEulerAngles({0, 0, engine::Random::Range(0.0f, 359.999f)});
}

void MultipleSpriteRotation::Update() {
    float speed = Speed;
    for (const auto& rt : RTs) {
        if (engine::RectTransform* r = rt.Get()) {
            engine::Vector3 e = r->transform()->LocalEulerAngles();
            e.z += speed * engine::Time::DeltaTime();
            r->transform()->SetLocalEulerAngles(e);
        }
        // Done for a missing rect too, so the others keep their speeds: 5 with a factor of 2 gives
        // 5, 10, 20 even if the second is gone.
        speed *= SpeedFactor;
    }
}
