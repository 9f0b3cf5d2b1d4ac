#pragma once
// A button that can ask for an ad of the older ad layer before it acts. Without an ad id it is
// a plain button; with one it shows its ad badge and, since that layer never has an ad, it
// cannot be pressed.
#include <limits>
#include <string>

#include "engine/math/Color.h"
#include "ui/CustomButton.h"
#include "core/SubscriberEvent.h"

class AdButton : public CustomButton {
public:
    // Scene data.
    bool RequireAd = true;
    bool ShowIV = false;  // an interstitial rather than a rewarded video
    bool OverrideDefaultColor = false;
    engine::Color OverridenColor = engine::Color::White();
    bool OverrideDefaultUnactiveColor = false;
    engine::Color OverridenUnactiveColor = engine::Color::White();
    engine::Ref<engine::Image> AdImage;  // the ad badge
    std::string AdName = "rewardedVideo";
    bool active = true;
    SubscriberEvent<> OnAdTriggered;

    // The label and the ad to ask for; an empty id makes a plain button.
    using CustomButton::Init;
    void Init(const std::string& label, const std::string& adId);
    void RefreshAdAvailable();

    void OnClick() override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

    bool Triggered() const { return _triggered; }
    bool Watched() const { return _watched; }

private:
    void OnAdResult(bool success);

    bool _proposed = false;
    bool _triggered = false;
    bool _watched = false;
    float lastLogTime = std::numeric_limits<float>::lowest();
};
