/*
 * Decides when the button may be pressed and sends a press either straight to the base click or
 * through an ad request. RefreshAdAvailable allows pressing only while no ad is required or no
 * AdsManager exists, and shows the badge in the opposite case. With an ad required, the base click
 * waits for OnAdResult(true).
 */
#include "monetisation/AdButton.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "monetisation/AdsManager.h"

void AdButton::Awake() { CustomButton::Awake(); }

void AdButton::Start() {
    if (OverrideDefaultColor) ActiveColor = OverridenColor;
    if (OverrideDefaultUnactiveColor) UnactiveColor = OverridenUnactiveColor;
    RefreshAdAvailable();
    Refresh();
}

void AdButton::OnEnable() {
    RefreshAdAvailable();
    _watched = false;
    _proposed = false;
    _triggered = false;
}

// Checking each frame lets the button follow an AdsManager that appears or goes away after Start.
void AdButton::Update() { RefreshAdAvailable(); }

void AdButton::Init(const std::string& label, const std::string& adId) {
    CustomButton::Init(label);
    RequireAd = !adId.empty();
    AdName = adId;
    RefreshAdAvailable();
}

void AdButton::RefreshAdAvailable() {
    const bool plain = !RequireAd || !AdsManager::Instance();
    if (engine::Image* badge = AdImage.Get()) badge->gameObject()->SetActive(!plain);
    // The older layer never has an ad ready, so an ad button waits for nothing.
    SetIsClickable(plain);
}

void AdButton::OnClick() {
    if (!enabled()) return;
    if (!RequireAd) {
        CustomButton::OnClick();
        return;
    }
    // Raised before the outcome is known, so listeners learn of the request, not of a reward.
    OnAdTriggered.Raise();
    _triggered = true;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) {
        OnAdResult(false);
        return;
    }
    // The layer may answer later; the button may be gone by then.
    engine::Ref<AdButton> self(this);
    if (ShowIV) {
        ads->ShowInterstitial(
            AdName,
            [self](bool success) {
                engine::Log::Info(std::string("Success : ") + (success ? "True" : "False"));
                if (AdButton* b = self.Get()) b->OnAdResult(success);
            },
            true);
    } else {
        ads->ShowRewarded(AdName, [self](bool success) {
            if (AdButton* b = self.Get()) b->OnAdResult(success);
        });
    }
}

void AdButton::OnAdResult(bool success) {
    if (success) {
        CustomButton::OnClick();
        // Set after the base click, so code run by that click still sees Watched() as false.
        _watched = true;
    }
    RefreshAdAvailable();
}
