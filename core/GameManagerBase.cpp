/*
 * Keeps the single controller instance, times the rating prompt, matches interstitial placement
 * names and drives the loading screen, while the save itself is reached through the derived
 * class's GetSave and SaveGame. Awake publishes the instance, and destruction withdraws it.
 * Resuming the app moves _startTime, which TryShowingRating later measures against. CompileISRegex
 * fills _ISRegex for ShouldISBeDisplayed, which compiles on first use if that has not happened.
 * Without an interface shell the prompt is refused and start-up goes on with no loading screen.
 */
#include "core/GameManagerBase.h"

// Must come before pcre2.h: it maps the generic pcre2 names to the 8-bit library, which takes
// UTF-8 char strings.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "ui/IdleUI.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/math/Random.h"
#include "engine/net/Http.h"
#include "monetisation/AdsManager.h"
#include "monetisation/TrackingManager.h"

using engine::DateTime;
using engine::Log;

// Defined here so that the header does not need PCRE2. It owns both handles, so replacing _ISRegex
// frees the old pattern.
struct GameManagerBase::Regex {
    pcre2_code* code = nullptr;
    pcre2_match_data* match = nullptr;
    bool valid = false;
    ~Regex() {
        if (match) pcre2_match_data_free(match);
        if (code) pcre2_code_free(code);
    }
};

// Constructor and destructor are defined here because the unique_ptr needs the complete Regex type
// to destroy it.
GameManagerBase::GameManagerBase() = default;

GameManagerBase::~GameManagerBase() {
    if (_instance == this) _instance = nullptr;
}

void GameManagerBase::Awake() { _instance = this; }

void GameManagerBase::OnDestroy() {
    // A later manager's Awake may already have replaced the pointer; the check keeps an older one
    // from clearing it.
    if (_instance == this) _instance = nullptr;
}

void GameManagerBase::OnApplicationPause(bool paused) {
    if (paused) return;
    // An ad can pause the app too, and returning from one must not restart the run that the rating
    // prompt measures.
    if (AdsManager* ads = AdsManager::Instance(); ads && !ads->IsInAd()) _startTime = DateTime::UtcNow();
    TrackPanel();
}

void GameManagerBase::TrackPanel() {
    auto save = GetSave();
    const auto reported = ReportedABTestPanel();
    TrackingManager::Dimensions dimensions;
    if (reported && !reported->empty()) dimensions["RPanel"] = *reported;
    if (!save || save->ABTestPanel == "NotSet") return;
    TrackingManager::LogAppEvent("RefreshPanel", std::nullopt, dimensions, TrackingChannel::Default);
    // With panel B and joined panel A, both events go out and B is recorded; the next resume sends
    // only RefreshPanel.
    if (save->ABTestPanel != save->joinedABTestPanel) {
        save->joinedABTestPanel = save->ABTestPanel;
        TrackingManager::LogAppEvent("JoinPanel", std::nullopt, dimensions, TrackingChannel::Default);
    }
}

bool GameManagerBase::TryShowingRating(bool force) {
    auto save = GetSave();
    IdleUI* ui = IdleUI::Instance();
    if (!save || !ui) {
        Log::Warning("The rating prompt needs the save and the interface");
        return false;
    }
    const std::string& version = engine::Application::Version();
    if (!force) {
        const DateTime now = DateTime::UtcNow();
        if (save->LastReviewedVersion && *save->LastReviewedVersion == version) return false;
        // The limits are strict: at exactly 15 minutes after install, with the default setting,
        // the prompt is still refused.
        if (!((now - save->InstallTime).TotalMinutes() > RatingInitialMinutes)) return false;
        if (!((now - _startTime).TotalMinutes() > RatingMinRuningMinutes)) return false;
        if (!((now - save->LastReviewTime).TotalHours() > RatingIntervalHours)) return false;
        if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) return false;
    }
    // Stamped when shown and saved below, so a prompt left unanswered also starts the interval.
    save->LastReviewTime = DateTime::UtcNow();
    OnPopUpRatingOpen();
    std::string message(STRING_LIKEMSG);
    if (auto at = message.find("{0}"); at != std::string::npos)
        message.replace(at, 3, engine::Application::ProductName());
    engine::Ref<GameManagerBase> self(this);
    ui->ShowRatingMessage("", message, std::string(STRING_YES), std::string(STRING_NO), nullptr,
                          [self, version](bool accepted) {
                              // The answer arrives later, so the manager and its save are looked
                              // up again; a load may have replaced the record. Only a yes stores
                              // the version, which blocks unforced prompts until the version
                              // changes.
                              GameManagerBase* manager = self.Get();
                              if (!manager) return;
                              if (accepted) {
                                  if (auto root = manager->GetSave()) root->LastReviewedVersion = version;
                                  manager->SaveGame();
                              }
                              manager->OnPopUpRatingClose();
                          });
    SaveGame();
    return true;
}

void GameManagerBase::CompileISRegex() {
    _ISRegex = std::make_unique<Regex>();
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    _ISRegex->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(ISRegexPattern.data()), ISRegexPattern.size(),
                                   PCRE2_UTF | PCRE2_UCP, &errorCode, &errorOffset, nullptr);
    if (!_ISRegex->code) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(errorCode, buffer, sizeof(buffer));
        Log::Warningf("Interstitial pattern \"{}\" is not valid at {}: {}; no placement matches it", ISRegexPattern,
                      errorOffset, reinterpret_cast<const char*>(buffer));
        // _ISRegex stays set with valid false, so a bad pattern is reported once and not
        // recompiled for each placement.
        return;
    }
    _ISRegex->match = pcre2_match_data_create_from_pattern(_ISRegex->code, nullptr);
    _ISRegex->valid = _ISRegex->match != nullptr;
}

bool GameManagerBase::ShouldISBeDisplayed(std::string_view placement) {
    if (!_ISRegex) CompileISRegex();
    if (!_ISRegex->valid) return false;
    const int rc = pcre2_match(_ISRegex->code, reinterpret_cast<PCRE2_SPTR>(placement.data()), placement.size(), 0, 0,
                               _ISRegex->match, nullptr);
    // PCRE2 returns a negative number both for no match and for errors, such as a name that is not
    // valid UTF-8.
    return rc >= 0;
}

void GameManagerBase::HitURL(const std::string& url, float ratio) {
    if (!(engine::Random::Value() < ratio)) return;
    engine::HttpRequest request;
    request.Url = url;
    engine::Http::Send(std::move(request), nullptr);
}

bool GameManagerBase::IsPlainFileName(std::string_view name) {
    // Two dots are refused anywhere, so "a..json" fails as well as "../a".
    if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

void GameManagerBase::ShowLoadingScreen() {
    IdleUI* ui = IdleUI::Instance();
    if (!ui) {
        Log::Warning("No interface shell: start-up runs without a loading screen");
        return;
    }
    ui->SetLoadingBackgroundColor(LoadingBGColor);
    if (LoadingSplashImage) ui->SetLoadingSplashImage(LoadingSplashImage);
    ui->ShowLoadingScreen();
}

namespace {
// Looks the shell up after the wait, since it may have gone by the end of the frame.
engine::Routine HideLoadingBackground() {
    co_await engine::WaitForEndOfFrame();
    if (IdleUI* ui = IdleUI::Instance()) ui->HideLoadingBackground();
}
}  // namespace

void GameManagerBase::HideLoadingAtEndOfFrame() { StartCoroutine(HideLoadingBackground()); }

void GameManagerBase::InitializeInterface() {
    if (IdleUI* ui = IdleUI::Instance()) ui->Initialize();
}
