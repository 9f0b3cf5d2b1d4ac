/*
 * Pulses a hint dot until a saved preference says the swap was clicked; hiding the dot also writes
 * that preference, so it stays hidden in later sessions.
 */
#include "monetisation/SwapRedDot.h"

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

bool SwapRedDot::HadClickSwap() { return engine::Prefs::GetInt(PrefKey, 0) == 1; }

void SwapRedDot::SetHadClickSwap(bool clicked) {
    engine::Prefs::SetInt(PrefKey, clicked ? 1 : 0);
    engine::Prefs::Save();
}

void SwapRedDot::Start() {
    if (HadClickSwap()) {
        Hide();
        return;
    }
    engine::TransformTweens::Scale(transform(), engine::Vector3::One(), 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(gameObject());
}

void SwapRedDot::Hide() {
    // The pulse loops forever, so it is stopped before the object is deactivated.
    engine::Tweens::Kill(transform());
    gameObject()->SetActive(false);
    SetHadClickSwap(true);
}
