/*
 * Answers a press with haptic, sound and ripple, skipping the sound or ripple when its owner is
 * absent, and squashes the button on request.
 */
#include "ui/UIUtility.h"

#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"

void UIUtility::OnButtonClicked(engine::Transform* buttonTransform, bool bump) {
    GameController::TriggerHaptics(HapticKind::SelectionChange);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Click", false, 0.5f, 1.0f);
    if (UIController* ui = UIController::Instance()) ui->TriggerRiddle();
    if (bump && buttonTransform) {
        // A press during the last squash starts from the resting scale, not a squashed one.
        engine::Tweens::Complete(buttonTransform);
        // The punch is minus a fifth of the scale read here, so a button resting at 1.0 is pushed
        // by -0.2 for 0.2 seconds.
        engine::TransformTweens::PunchScale(buttonTransform, buttonTransform->LocalScale() * -0.2f, 0.2f, 0, 0.0f)
            .SetLink(buttonTransform->gameObject());
    }
}

void UIUtility::OnPopupShow() { GameController::TriggerHaptics(HapticKind::SelectionChange); }
