/*
 * Draws the bank's state on the button and opens the popup on a press. Refresh is the one entry
 * for changes: it reads ratio, readiness and fullness from the game controller and starts or stops
 * the matching tweens. The wiggle keeps itself going by a delayed call, so it needs StopWiggle to
 * end both the shake and the call.
 */
#include "monetisation/PiggyBankButton.h"

#include "core/GameController.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "ui/UIController.h"

void PiggyBankButton::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<PiggyBankButton>(this)] {
            if (PiggyBankButton* b = self.Get()) b->OnClick();
        });
}

void PiggyBankButton::OnClick() {
    if (UIController* ui = UIController::Instance()) ui->OpenPiggyBankPopUp();
}

void PiggyBankButton::Refresh(bool bounce) {
    GameController* game = GameController::Instance();
    if (!game) return;
    if (engine::Image* fill = FillImage.Get()) fill->FillAmount = game->PiggyBankRatio();

    engine::RectTransform* pig = PictoRoot.Get();
    if (bounce && pig) {
        // The scale targets are absolute, so a bounce cut off at 1.06 leaves no lasting error: the
        // new one goes to 1.1 and back to 1.
        _bounce.Kill();
        _bounce = engine::Sequence::Create();
        _bounce.Append(engine::TransformTweens::Scale(pig->transform(), 1.1f, 0.1f).SetEase(engine::Ease::InQuad))
            .Append(engine::TransformTweens::Scale(pig->transform(), 1.0f, 0.1f).SetEase(engine::Ease::OutQuad));
        _bounce.SetLink(gameObject());
    }

    // Wiggling starts only when neither the shake nor its next call is pending; otherwise frequent
    // refreshes would keep restarting the one-second rest.
    if (!game->PiggyBankIsReady()) StopWiggle();
    else if (!_wiggle.IsActive() && !_nextWiggle.IsActive()) Wiggle(2.0f);

    const bool full = game->PiggyBankIsFull();
    if (full) {
        _shine.Kill();
        if (engine::RectTransform* shine = Shine.Get())
            _shine = engine::TransformTweens::LocalRotate(shine->transform(), {0, 0, 180}, 5.0f,
                                                          engine::RotateMode::FastBeyond360)
                         .SetRelative()
                         .SetEase(engine::Ease::Linear)
                         .SetLoops(-1, engine::LoopType::Incremental)
                         .SetLink(gameObject());
    }
    if (engine::GameObject* root = FullRoot.Get()) root->SetActive(full);
    if (engine::RectTransform* shine = Shine.Get()) shine->gameObject()->SetActive(full);
    if (engine::GameObject* root = FillRoot.Get()) root->SetActive(!full);
}

void PiggyBankButton::StopWiggle() {
    _wiggle.Kill(true);  // the pig ends upright, not where the shake left it
    _nextWiggle.Kill();
}

void PiggyBankButton::Wiggle(float duration) {
    StopWiggle();
    engine::RectTransform* pig = PictoRoot.Get();
    if (!pig) return;
    // Finishes tweens still running on the pig, so that the punch starts from a settled pose.
    engine::Tweens::Complete(static_cast<const engine::Object*>(pig->transform()));
    _wiggle = engine::TransformTweens::PunchRotation(pig->transform(), {6, 6, 6}, duration, 10, 1.0f)
                  .SetDelay(1.0f)
                  .SetLink(gameObject());
    // For a duration of 2, the shake runs from second 1 to second 3, and this call fires at second
    // 3 to begin the next round.
    _nextWiggle = engine::Tweens::DelayedCall(duration + 1.0f, [self = engine::Ref<PiggyBankButton>(this), duration] {
        if (PiggyBankButton* b = self.Get()) b->Wiggle(duration);
    });
}
