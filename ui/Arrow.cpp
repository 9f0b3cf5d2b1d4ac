/*
 * Loops a local-height tween on the object for as long as the component is enabled.
 */
#include "ui/Arrow.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"

void Arrow::OnEnable() {
    engine::Transform* t = transform();
    _sequence = engine::Sequence::Create();
    _sequence.Append(engine::TransformTweens::LocalMoveY(t, 1, 0.3f).From(1.4f))
        .Append(engine::TransformTweens::LocalMoveY(t, 1.4f, 0.5f));
    // Each pass ends at 1.4, where the next one starts, so Restart shows no jump.
    _sequence.SetLoops(-1, engine::LoopType::Restart).SetLink(gameObject());
}

void Arrow::OnDisable() {
    _sequence.Kill();
    _sequence = {};
}
