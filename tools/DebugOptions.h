#pragma once
// Developer switches that ordinary game code reads. The no-ads and rain switches last for
// the run; the local-time switch is kept in the preferences.
class DebugOptions {
public:
    static DebugOptions& Current();

    // Rewarded videos count as watched at once and no interstitial shows.
    static bool NoAds() { return NoAds_; }
    static void SetNoAds(bool on) { NoAds_ = on; }
    // In a test build the forced rain offer starts only while this is on.
    static bool CanShowRain() { return canShowRain; }
    static void SetCanShowRain(bool on) { canShowRain = on; }
    // The game clock takes the device's local time and asks no network ("UseLocalTime" = 1).
    static bool UseLocalTime();
    static void SetUseLocalTime(bool on);

    // The run switches as a new start of the program has them (tests).
    static void ResetSwitches();

private:
    static inline bool canShowRain = true;
    static inline bool NoAds_ = false;
};
