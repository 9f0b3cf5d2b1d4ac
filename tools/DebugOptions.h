#pragma once
// Developer switches that ordinary game code reads, and the options page of the debug panel.
// The no-ads and rain switches last for the run; the local-time switch is kept in the
// preferences. The page exists in developer builds only.
#include <cstdint>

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

    // ---- the page's options ----
    std::int32_t origin_Camera_z = -20;  // the camera's base depth
    float camera_z = 1;                  // the depth factor

    // The main camera's local depth becomes value × the base depth (0 to -40).
    float Camera_z() const { return camera_z; }
    void SetCamera_z(float value);
    // The money balance becomes value × 1000; the field always shows 0.
    int Coins() const { return 0; }
    void SetCoins(int value);
    // The save holds the records of worlds 0 to 3.
    void UnlockAllWorld();
    void UnlockAllSection();
    // Grants the NianShou pet as an ordinary purchase.
    void UnlockNianShou();

    // Puts the page on the debug panel (developer builds).
    static void AddDebugPage();

private:
    static inline bool canShowRain = true;
    static inline bool NoAds_ = false;
};
