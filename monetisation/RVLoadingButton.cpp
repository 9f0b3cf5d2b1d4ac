/*
 * Turns a press into a wait for a rewarded video. OnClick starts the timer, and Update then polls
 * the ads manager each frame until a video is available or the time is up; StopTimer ends the wait
 * in both cases and restores the play image.
 */
#include "monetisation/RVLoadingButton.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetisation/AdsManager.h"
#include "ui/UIUtility.h"

void RVLoadingButton::Awake() {
    engine::EventTrigger* trigger = GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<engine::EventTrigger>();
    _trigger = trigger;
    trigger->Triggers.clear();
    engine::Ref<RVLoadingButton> self(this);
    trigger->AddListener(engine::EventTriggerType::PointerUp, [self](engine::PointerEventData&) {
        if (RVLoadingButton* b = self.Get()) b->OnClick();
    });
}

void RVLoadingButton::OnEnable() {
    StopTimer();
    _triggered = false;
    _watched = false;
}

void RVLoadingButton::OnDisable() { StopTimer(); }

void RVLoadingButton::OnClick() {
    if (_adRequested) return;
    _triggered = true;
    OnButtonClickedInstant.Raise();
    StartTimer();
    UIUtility::OnButtonClicked(ButtonImage ? ButtonImage->transform() : nullptr, true);
}

void RVLoadingButton::StartTimer() {
    // The extra 0.99 s lets the first whole number show for a full second.
    _remaining = Duration + 0.99f;
    if (PlayImage) PlayImage->SetActive(false);
    if (RVLoader) RVLoader->SetActive(true);
    _adRequested = true;
}

void RVLoadingButton::StopTimer() {
    _adRequested = false;
    if (PlayImage) PlayImage->SetActive(true);
    if (RVLoader) RVLoader->SetActive(false);
}

void RVLoadingButton::Update() {
    if (!_adRequested) return;
    AdsManager* ads = AdsManager::Instance();
    if (ads && ads->IsRewardedAdAvailable()) {
        engine::Ref<RVLoadingButton> self(this);
        ads->ShowRewarded(Placement, [self](bool success) {
            RVLoadingButton* b = self.Get();
            if (!b) return;
            // Raised before _watched is set, so a listener should rely on the argument and not on
            // Watched().
            b->OnButtonClicked.Raise(success);
            if (success) b->_watched = true;
        });
        // Ends the wait at once, or the next Update could ask for a second video.
        StopTimer();
    }
    // With a Duration of 5 the count starts at 5.99 and shows 5 down to 0. Unscaled time keeps it
    // running while the game's time is stopped.
    if (RVLoaderText) RVLoaderText->SetText(std::to_string(static_cast<int>(std::floor(_remaining))));
    _remaining -= engine::Time::UnscaledDeltaTime();
    if (_remaining < 0) StopTimer();
}
