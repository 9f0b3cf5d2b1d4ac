#pragma once
// The game's one way to advertising: rewarded videos with a per-placement readiness cache,
// interstitials, the banner, the native ad rectangle, the store-channel tests, the remote
// game configuration fetched at start and the switch for the small video icons. A scene
// component with static operations; offers grant their own reward in the callback of
// showRewarded.
#include <functional>
#include <map>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "monetisation/OriginAdsRect.h"
#include "monetisation/StaticEvent.h"

class VornAdsManager : public engine::Behaviour {
public:
    struct RVCheckReadyData {
        float curRvCheckTime = 0;  // seconds since the SDK was last asked
        bool isReady = false;
    };

    // Placements: every ad request names one; they also key the rewarded-video counters.
    static inline const std::string exit_game = "exit_game";
    static inline const std::string level_win = "level_win";
    static inline const std::string level_fail = "level_fail";
    static inline const std::string game_win = "game_win";
    static inline const std::string activity_win = "activity_win";
    static inline const std::string activity_fail = "activity_fail";
    static inline const std::string sign_zozi = "sign_zozi";
    static inline const std::string rotary_zozi = "rotary_zozi";
    static inline const std::string home_zozi = "home_zozi";
    static inline const std::string shop_zozi = "shop_zozi";
    static inline const std::string double_zozi = "double_zozi";
    static inline const std::string dj_zozi = "dj_zozi";
    static inline const std::string box_zozi = "box_zozi";
    static inline const std::string gift_zozi = "gift_zozi";
    static inline const std::string skin_zozi = "skin_zozi";
    static inline const std::string level_fail_zozi = "level_fail_zozi";
    static inline const std::string buff_zozi = "buff_zozi";
    static inline const std::string upgrade_dj_zozi = "upgrade_dj_zozi";
    static inline const std::string level_up_zozi = "level_up_zozi";
    static inline const std::string pass_zozi = "pass_zozi";
    static inline const std::string out_zozi = "out_zozi";
    static inline const std::string level_win_zozi = "level_win_zozi";
    static inline const std::string game_out = "game_out";
    static inline const std::string level_up = "level_up";
    static inline const std::string coin_zozi = "coin_zozi";
    static inline const std::string extra_zozi = "extra_zozi";
    static inline const std::string revive_video = "revive_video";
    static inline const std::string item_zozi = "item_zozi";
    static inline const std::string city_zozi = "city_zozi";
    static inline const std::string world_zozi = "world_zozi";
    static inline const std::string sign = "gold_zozi";
    static inline const std::string extra_win = "extra_win";

    static VornAdsManager* instance() { return _instance; }

    // The scene's native ad rectangle.
    engine::Ref<OriginAdsRect> originAds;

    static inline bool showADIcon = true;
    // The readiness an editor run would pretend; this game has no editor, so nothing reads it.
    static inline bool isInternetReady = true;
    static inline StaticEvent<> OnGetADIconSwitch;
    // Raised once the store channel has been read and again when the remote game
    // configuration has been applied.
    static inline StaticEvent<> OnConfigRefreshed;
    static inline float rvCheckReadyStep = 1.0f;
    static inline std::map<std::string, RVCheckReadyData> rvReadyDic;
    static inline int RequestTimes = 3;
    static inline int CurRequsetTimes = 0;

    // Rewarded videos. The callback gets true only for a video watched to the end; it is
    // not called at all when no video is ready.
    static void showRewarded(const std::string& place, std::function<void(bool)> onCloseCallback);
    static bool isRewardedAvailable(const std::string& place);
    static bool isRewardedAvailableImmediately(const std::string& place);
    static bool isRewardedAvailableImmediately_withEvent(const std::string& place);
    static void OnShowRewardedVideoBtn(const std::string& tag);

    // Interstitials: true when one was asked for. The callback is never called.
    static bool showInterstitial(const std::string& place, std::function<void(bool)> onCloseCallback = {});

    static void showBanner();
    static void hideBanner();
    // The native ad over the scene's rectangle, for the popups that carry one.
    void showOriginAds();
    static void hideOriginAds();

    static void GetGameParamInfo();
    static void CheckHongbao(bool configArrived);

    // Store channels, asked of the SDK each time.
    static bool IsSucaiChannel();
    static bool IsCommonChannel();
    static bool IsOppoChannel();
    static bool IsOpposdChannel();
    static bool IsVivoChannel();
    static bool Is4399Channel();
    static bool IsVivomlChannel();
    static bool IsHuaweiChannel();
    static bool IsMeizuChannel();
    static bool IsXiaoMiChannel();
    // A test build: one of the test projects, or the "sucai" channel.
    static bool IsTest();

    // The static state as a new start of the program has it (tests).
    static void ResetState();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static bool AdsOff();
    static void ApplyGameConfig(bool result);
    engine::Routine IconSwitch();

    static inline VornAdsManager* _instance = nullptr;
};
