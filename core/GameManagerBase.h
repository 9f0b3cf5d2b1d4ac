#pragma once
// The game-independent frame of the scene's central controller: the single instance, the
// rating prompt, interstitial pacing and loading settings, and the operations on the save
// that the game fills in (GameManager<T> over the game's record, then the game controller).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/GenericSaveBase.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"

namespace engine {
class Sprite;
}

class GameManagerBase : public engine::Behaviour {
public:
    static constexpr std::string_view STRING_YES = "Yes";
    static constexpr std::string_view STRING_NO = "No";
    static constexpr std::string_view STRING_LIKEMSG = "Do you like {0}?";

    static GameManagerBase* Instance() { return _instance; }
    // An instance exists and has loaded the save.
    static bool IsGameInitialized() { return _instance && _instance->_isInitialized; }

    // Scene data.
    float RatingInitialMinutes = 15;    // after install
    float RatingMinRuningMinutes = 3;   // into this run
    float RatingIntervalHours = 24;     // since the last prompt
    engine::Color AndroidNotifsColor;  // read by the local notifications
    std::string ISRegexPattern = "[\\w]*";
    float SecondsBetweenInterstitials = 60;
    float InterstitalTimingMultiplier = 1;
    int LevelsBetweenInterstitials = 100;
    float SecondsBeforeFirstInterstitial = 30;  // scene data; nothing paces by it
    engine::Color LoadingBGColor = engine::Color(0, 1, 0, 1);
    std::shared_ptr<engine::Sprite> LoadingSplashImage;
    std::string SaveFile = "save.json";
    // The remote configuration (read by ConfigLoader). No address by default: the game asks no
    // outside host unless the scene data names one. A developer build takes its own address
    // when one is set. A configuration is applied only when its signature verifies against
    // ConfigPublicKey (64 hexadecimal digits); the last good one is kept in ConfigCacheFile
    // in the persistent data folder.
    std::string ConfigUrl;
    std::string ConfigUrlDevBuilds;
    std::string ConfigCacheFile = "config.txt";
    std::string ConfigPublicKey;
    bool ApplyConfigInEditor = false;  // scene data; there is no editor
    std::string TestConfig;            // scene data; tests make their own

    GameManagerBase();
    ~GameManagerBase() override;

    // The panel to report with analytics; none here.
    virtual std::optional<std::string> ReportedABTestPanel() const { return std::nullopt; }
    // The pause step: on resume, a new run starts for the rating prompt (unless an ad is
    // playing) and the A/B panel is reported.
    void OnApplicationPause(bool paused) override;
    virtual void OnPopUpRatingClose() {}
    virtual void OnPopUpRatingOpen() {}
    virtual void OnPopUpNotifsClosed() {}
    virtual void OnPopUpNotifsOpen() {}
    virtual bool IsPrestigeReady() { return false; }
    virtual std::shared_ptr<GenericSaveBase> GetSave() = 0;
    virtual std::shared_ptr<GameSpecificSave> CreateNewGameSave() = 0;
    virtual void LoadSave() = 0;
    // Writes the root record; a failed write is logged and play goes on with the old file kept.
    virtual void SaveGame() = 0;
    // The wake step: publishes the instance.
    void Awake() override;
    virtual bool IsPointerOverOtherObjects() { return false; }
    virtual void OnAdCompleted(const std::string& adUnitID) {}

    // The rate-the-app prompt; forced, every condition is skipped. True when it was shown.
    bool TryShowingRating(bool force);
    // Whether an interstitial placement's name matches ISRegexPattern (anywhere in the name).
    bool ShouldISBeDisplayed(std::string_view placement);
    // Reports the A/B panel the save is in, and joins it once; does not save.
    void TrackPanel();
    // With probability `ratio`, a GET of `url` in the background; the answer is ignored.
    void HitURL(const std::string& url, float ratio);

    // A console file argument: a plain name inside the persistent data folder.
    static bool IsPlainFileName(std::string_view name);

protected:
    void OnDestroy() override;
    // The start step's loading screen, and the hiding of its background at the end of the frame.
    void ShowLoadingScreen();
    void HideLoadingAtEndOfFrame();
    void CompileISRegex();
    void InitializeInterface();

    bool _isInitialized = false;
    engine::DateTime _startTime = engine::DateTime::UtcNow();

private:
    static inline GameManagerBase* _instance = nullptr;
    struct Regex;
    std::unique_ptr<Regex> _ISRegex;
};
