#pragma once
// The game-independent part of the save's root: install and review times, the sound and
// music switches, the A/B panel and the ad-view history; and the base of the game's own part.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Bucket.h"
#include "engine/time/DateTime.h"

// Base of the game's own part of the save.
class GameSpecificSave {
public:
    virtual ~GameSpecificSave() = default;
    // The player's level for interstitial pacing; not saved.
    virtual int LevelForAds() const { return 0; }
    // Whether start-up would begin a new game from this record. A save that reads so while its
    // record holds anything else is damaged (JSONUtils::ParseSave).
    virtual bool ReadsAsNewGame() const { return false; }
};

class GenericSaveBase {
public:
    engine::DateTime LastReviewTime;   // UTC
    engine::DateTime LastPushAskTime;
    engine::DateTime InstallTime;      // UTC, the creation time
    engine::DateTime InstalledInternetTime;  // local
    std::optional<std::string> LastReviewedVersion;
    bool ShowAds = true;
    std::string ABTestPanel = "NotSet";
    std::string joinedABTestPanel = "NotSet";
    bool SoundActive = true;
    bool MusicActive = true;
    int RVState = 0;
    std::vector<int> RVStatesTriggeres{0};
    int IVnoRV = 0;
    std::vector<std::shared_ptr<Bucket>> Buckets;  // oldest first, at most 4
    int RewardedAdSeen = 0;
    double dolEstLTV = 0;

    GenericSaveBase();
    virtual ~GenericSaveBase() = default;

    // The game's own record.
    virtual std::shared_ptr<GameSpecificSave> GetSave() const { return nullptr; }
};

template <class V>
void DescribeGenericSaveBase(V& v, GenericSaveBase& s) {
    v.Field("LastReviewTime", s.LastReviewTime);
    v.Field("LastPushAskTime", s.LastPushAskTime);
    v.Field("InstallTime", s.InstallTime);
    v.Field("InstalledInternetTime", s.InstalledInternetTime);
    v.Field("LastReviewedVersion", s.LastReviewedVersion);
    v.Field("ShowAds", s.ShowAds);
    v.Field("ABTestPanel", s.ABTestPanel);
    v.Field("joinedABTestPanel", s.joinedABTestPanel);
    v.Field("SoundActive", s.SoundActive);
    v.Field("MusicActive", s.MusicActive);
    v.Field("RVState", s.RVState);
    v.Field("RVStatesTriggeres", s.RVStatesTriggeres);
    v.Field("IVnoRV", s.IVnoRV);
    v.Field("Buckets", s.Buckets);
    v.Field("RewardedAdSeen", s.RewardedAdSeen);
    v.Field("dolEstLTV", s.dolEstLTV);
}
