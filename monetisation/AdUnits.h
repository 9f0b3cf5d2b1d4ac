#pragma once
// Records of the older ad layer that the game keeps but never reads: the ad-unit names, the
// player's consent answers, and the designer's settings with the ad network's two keys.
#include <string>

struct AdUnits {
    std::string RewardedAdUnit;
    std::string InterstitialAdUnit;
    std::string BannerAdUnit;
};

struct PlayerData {
    bool hasAccepted = false;
    bool personalisedAds = true;
    bool analyticsOn = true;
};

struct AdNetworkSettings {
    std::string AndroidKey;
    std::string IOSKey;
};
