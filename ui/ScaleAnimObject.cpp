/*
 * Runs an endless yoyo scale tween from enable to disable.
 */
#include "ui/ScaleAnimObject.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void ScaleAnimObject::OnEnable() {
    // A tween killed mid-pulse leaves its scale behind, so each run starts again from one.
    transform()->SetLocalScale(engine::Vector3::One());
    engine::TransformTweens::Scale(transform(), AnimScale, duration).SetLoops(-1, engine::LoopType::Yoyo).SetLink(gameObject());
}

void ScaleAnimObject::OnDisable() { engine::Tweens::Kill(transform()); }
