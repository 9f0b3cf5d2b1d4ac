/*
 * Plays the publisher SDK on the Java bridge from a scripted profile. Calls come in through a
 * registered class or the activity's methods and meet in one dispatcher, which records them,
 * checks their arguments and either answers at once or queues work. Full-screen ads wait in a
 * queue whose front is on screen, and config answers wait in a list with due times. The per-frame
 * pump turns what has fallen due into router messages; the close button can end the front ad
 * sooner. All of it shares one state object, which each install replaces.
 */
#include "monetisation/SimulatedVornSdk.h"

#include <algorithm>
#include <deque>

#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/log/Log.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/res/Resources.h"
#include "monetisation/SdkStandInOverlay.h"
#include "monetisation/Vorn/AndroidBridge.h"

using engine::JavaArgs;
using engine::JavaMap;
using engine::JavaValue;
using engine::Log;

namespace {

// One queued full-screen ad. Length, result and answer are copied from the profile when the ad is
// opened, so changing the settings afterwards affects only later ads. The start time means nothing
// until the started flag is set.
struct Show {
    std::string adName;
    bool rewarded = false;
    double length = 0;
    int result = 0;
    bool answer = true;
    bool started = false;
    double startedAt = 0;
};

// A config answer on its way. The text is fixed at the moment of the request, and the due time is
// on the same unscaled clock as the ads.
struct PendingConfig {
    std::string text;
    double due = 0;
};

// Everything the simulation remembers. Ads, reload times and switch turns are keyed by the name
// the game passes, so two placements never share them.
struct State {
    bool installed = false;
    SimulatedVornSdk::Profile profile;
    SimulatedVornSdk::BridgePath path = SimulatedVornSdk::BridgePath::BridgeClass;
    std::vector<SimulatedVornSdk::Call> calls;
    std::map<std::string, SimulatedVornSdk::AdState> ads;
    std::deque<Show> shows;  // the front one is on screen once started
    std::vector<PendingConfig> configs;
    std::map<std::string, double> unreadyUntil;
    std::map<std::string, size_t> switchTurn;
    bool exitRequested = false;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are initialised.
State& S() {
    static State s;
    return s;
}

// Unscaled time, so that a game which stops its time scale behind an ad still sees the ad end.
double Now() { return engine::Time::UnscaledTimeDouble(); }

// The methods the SDK's Java side offers (the activity's debug dialog apart).
const std::vector<std::string>& SdkMethods() {
    // Used only when the methods are put on the activity. A method added to the dispatcher must be
    // listed here too, or it stays unreachable by that path.
    static const std::vector<std::string> m = {
        "openAd", "isAdReady", "openYsAd", "closeAd", "getChannel", "getPrjid", "getAppid", "getLsn",
        "getBuyUserId", "getCustomSwitch", "initGameConfig", "getConfigValue", "getConfigPavlonValue",
        "openFeedback", "openPrivacyPolicy", "openUserAgreementByWeb", "openActivityWeb", "isSupportExit",
        "openExitGame", "openMoreGame", "TJCustomEvent", "shockPhone", "applicationExit"};
    return m;
}

// False also for an index past the end, so callers may probe optional arguments without checking
// the count first.
template <typename T>
bool Is(const JavaArgs& a, size_t i) {
    return i < a.size() && std::holds_alternative<T>(a[i]);
}
// The count must match exactly, so asking for zero strings is the check that a method got no
// arguments.
bool Strings(const JavaArgs& a, size_t n) {
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!Is<std::string>(a, i)) return false;
    return true;
}
// Throws when the argument is missing from the variant as a string, so the type has to be checked
// first.
const std::string& Str(const JavaArgs& a, size_t i) { return std::get<std::string>(a[i]); }

std::string ArgsText(const JavaArgs& a) {
    std::string s;
    for (size_t i = 0; i < a.size(); ++i) s += (i ? "," : "") + engine::JavaValueText(a[i]);
    return s;
}

// Looks up without inserting: a mere query must not create a script. Null means that the profile's
// general values apply.
const SimulatedVornSdk::PlacementScript* Script(const std::string& name) {
    auto& p = S().profile.placements;
    auto it = p.find(name);
    return it == p.end() ? nullptr : &it->second;
}

// The clock starts when the ad comes on screen, not when it was requested, so time spent queued
// behind another ad does not count towards its length.
void StartShow(Show& show) {
    show.started = true;
    show.startedAt = Now();
    if (S().profile.sendAdStart) engine::MessageRouter::Send("ADManager", "AdStart", "true#" + show.adName);
}

// Reports the result and starts the reload wait. Callers pass a copy already taken off the queue.
// A placement scripted not to answer sends no message but still has to reload.
void Finish(const Show& show, int result) {
    auto& s = S();
    if (show.answer) {
        engine::Json j = {{"palatformName", "simulated"}, {"msg", ""},
                          {"adName", show.adName},        {"adType", show.rewarded ? "video" : "interstitial"},
                          {"adResult", result},           {"code", 0},
                          {"ecpm", 0},                    {"isPlayAgain", 1},
                          {"rewardStatus", 0},            {"tradeId", ""},
                          {"sid", ""},                    {"openType", ""},
                          {"status", 0}};
        engine::MessageRouter::Send("ADManager", "VideoCallBack", j.dump());
    }
    // With a reload of 5 seconds, an ad finished at 10 is not ready until the clock reaches 15.
    s.unreadyUntil[show.adName] = Now() + s.profile.reloadSeconds;
}

// A banner is only marked as shown and never enters the queue. Any other name becomes a
// full-screen ad, rewarded unless the profile lists it as an interstitial. Readiness is not
// checked here: an ad opened while not ready still plays.
void OpenAd(const std::string& name) {
    auto& s = S();
    if (name == "banner") {
        s.ads[name].shown = true;
        return;
    }
    const auto* script = Script(name);
    Show show;
    show.adName = name;
    show.rewarded = !s.profile.interstitials.count(name);
    show.length = script && script->showSeconds ? *script->showSeconds : s.profile.showSeconds;
    show.result = script && script->result ? *script->result : s.profile.result;
    show.answer = script ? script->answer : true;
    s.shows.push_back(show);
    // Comes on screen now when nothing else is; its result waits for a later frame.
    if (s.shows.size() == 1) StartShow(s.shows.front());
}

// The reload wait comes before the script, so even a placement scripted as ready answers false
// until it has passed.
bool IsAdReady(const std::string& name) {
    auto& s = S();
    if (auto it = s.unreadyUntil.find(name); it != s.unreadyUntil.end() && Now() < it->second) return false;
    const auto* script = Script(name);
    return script && script->ready ? *script->ready : s.profile.ready;
}

// Gives both branches of the conditional returns below the same type.
JavaValue Text(const std::string& v) { return v; }

// Single entry for all paths. Clearing the handled flag tells the caller that the method does not
// exist; wrong arguments count as handled, log an error and return an empty value.
JavaValue Dispatch(std::string_view method, const JavaArgs& a, const char* path, bool& handled) {
    auto& s = S();
    // The debug dialog is the activity's own method, not the SDK bridge's.
    if (method == "screenDebugDialog" && std::string_view(path) != "activity") {
        handled = false;
        return {};
    }
    handled = true;
    // Recorded before the arguments are checked, so malformed calls show up in the record as well.
    s.calls.push_back({std::string(method), a, path});
    auto bad = [&]() -> JavaValue {
        Log::Errorf("SimulatedVornSdk: {}({}) has the wrong arguments", method, ArgsText(a));
        return {};
    };
    const auto& p = s.profile;

    if (method == "openAd") {
        if (!Strings(a, 1)) return bad();
        OpenAd(Str(a, 0));
        return {};
    }
    if (method == "isAdReady") {
        if (!Strings(a, 1)) return bad();
        return IsAdReady(Str(a, 0));
    }
    // Takes the name and then four integers in the order width, height, x, y, followed by a sixth
    // argument that is checked but not stored. Opening the same name again replaces its rectangle.
    if (method == "openYsAd") {
        if (a.size() != 6 || !Is<std::string>(a, 0)) return bad();
        for (size_t i = 1; i < 6; ++i)
            if (!Is<std::int32_t>(a, i)) return bad();
        auto& ad = s.ads[Str(a, 0)];
        ad = {true, std::get<std::int32_t>(a[1]), std::get<std::int32_t>(a[2]), std::get<std::int32_t>(a[3]),
              std::get<std::int32_t>(a[4]), true};
        return {};
    }
    if (method == "closeAd") {
        if (!Strings(a, 1)) return bad();
        // Only the flag changes, so the last rectangle can still be read after closing. Closing a
        // name never opened leaves a hidden entry.
        s.ads[Str(a, 0)].shown = false;
        return {};
    }
    if (method == "getChannel") return Strings(a, 0) ? Text(p.channel) : bad();
    if (method == "getPrjid") return Strings(a, 0) ? Text(p.prjid) : bad();
    if (method == "getAppid") return Strings(a, 0) ? Text(p.appid) : bad();
    if (method == "getLsn") return Strings(a, 0) ? Text(p.lsn) : bad();
    if (method == "getBuyUserId") return Strings(a, 0) ? Text(p.buyUserId) : bad();
    if (method == "getCustomSwitch") {
        if (!Strings(a, 1)) return bad();
        auto it = p.customSwitches.find(Str(a, 0));
        if (it == p.customSwitches.end() || it->second.empty()) return Text("");
        size_t& turn = s.switchTurn[Str(a, 0)];
        // The turn is capped at the last entry. With the answers "a" and "b", the calls get "a",
        // "b", "b" and so on. Each name keeps its own turn.
        std::string answer = it->second[std::min(turn, it->second.size() - 1)];
        ++turn;
        return answer;
    }
    if (method == "initGameConfig") {
        if (a.size() != 1 || !Is<std::int32_t>(a, 0)) return bad();
        // The answer is only queued here, even with no delay, and goes out from the pump. When the
        // profile turns config answers off, the call is accepted and nothing follows.
        if (p.configAnswers) s.configs.push_back({p.configAnswer, Now() + p.configDelaySeconds});
        return {};
    }
    if (method == "getConfigValue") {
        if (!Strings(a, 1)) return bad();
        auto it = p.configValues.find(Str(a, 0));
        if (it != p.configValues.end()) return it->second;
        return p.missingConfigIsNull ? JavaValue{} : Text("");
    }
    if (method == "getConfigPavlonValue") {
        if (!Strings(a, 1)) return bad();
        auto it = p.pavlonValues.find(Str(a, 0));
        return it == p.pavlonValues.end() ? Text("") : Text(it->second);
    }
    if (method == "openFeedback" || method == "openPrivacyPolicy" || method == "openUserAgreementByWeb" ||
        method == "openMoreGame" || method == "openExitGame" || method == "shockPhone" ||
        method == "screenDebugDialog")
        return Strings(a, 0) ? JavaValue{} : bad();
    if (method == "openActivityWeb") return Strings(a, 2) ? JavaValue{} : bad();
    if (method == "isSupportExit") return Strings(a, 0) ? JavaValue{p.supportExit} : bad();
    if (method == "TJCustomEvent") {
        // Three forms are accepted: an id alone, an id with a text label, or an id with a map of
        // attributes.
        bool ok = Strings(a, 1) || Strings(a, 2) || (a.size() == 2 && Is<std::string>(a, 0) && Is<JavaMap>(a, 1));
        return ok ? JavaValue{} : bad();
    }
    if (method == "applicationExit") {
        if (!Strings(a, 0)) return bad();
        s.exitRequested = true;
        engine::Loop::RequestQuit();
        return {};
    }
    // No branch matched, so the record made above is taken back and only methods the simulation
    // knows remain in it.
    s.calls.pop_back();
    handled = false;
    return {};
}

// Forwards static calls to the dispatcher together with the path they came by. It keeps the bare
// pointer, so the path must outlive the object; the string literals passed at install do.
class SdkClass : public engine::JavaClass {
public:
    explicit SdkClass(const char* path) : _path(path) {}
    JavaValue CallStatic(std::string_view method, const JavaArgs& args, bool& handled) override {
        return Dispatch(method, args, _path, handled);
    }
    // There are no static fields to read, so each request is reported as not handled.
    JavaValue GetStatic(std::string_view, bool& handled) override {
        handled = false;
        return {};
    }

private:
    const char* _path;
};

// The hook is added once per process and stays after an uninstall; the pump then returns early
// because nothing is installed.
void InstallHook() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::MessageRouter::Install();
    // Just before the router delivers (order 10), so what falls due goes out this frame.
    engine::Loop::AddHook(engine::FrameStage::Messages, [] { SimulatedVornSdk::Pump(); }, 5, "vorn-sdk");
}

// Does nothing when the current activity is not the simple scriptable kind. The lambda copies the
// method name because it outlives this call.
void AddToActivity(const std::string& method) {
    auto activity = std::dynamic_pointer_cast<engine::SimpleJavaObject>(engine::AndroidSimulation::CurrentActivity());
    if (!activity) return;
    activity->Method_(method, [method](const JavaArgs& args) {
        bool handled = false;
        return Dispatch(method, args, "activity", handled);
    });
}

template <typename T>
void Read(const engine::Json& j, const char* key, T& out, const std::string& where) {
    engine::JsonRead(j, key, out, where);
}

}  // namespace

// Starts from the defaults and overwrites what the JSON provides. The location string passed along
// names the profile and section being read.
SimulatedVornSdk::Profile SimulatedVornSdk::Profile::FromJson(const engine::Json& j, std::string name) {
    Profile p;
    p.name = std::move(name);
    const std::string where = "sdk/" + p.name;
    Read(j, "channel", p.channel, where);
    Read(j, "prjid", p.prjid, where);
    Read(j, "appid", p.appid, where);
    Read(j, "lsn", p.lsn, where);
    Read(j, "buyUserId", p.buyUserId, where);
    Read(j, "supportExit", p.supportExit, where);
    Read(j, "ready", p.ready, where);
    Read(j, "result", p.result, where);
    Read(j, "showSeconds", p.showSeconds, where);
    Read(j, "reloadSeconds", p.reloadSeconds, where);
    Read(j, "sendAdStart", p.sendAdStart, where);
    Read(j, "interstitials", p.interstitials, where);
    Read(j, "customSwitches", p.customSwitches, where);
    Read(j, "pavlon", p.pavlonValues, where);
    Read(j, "drawStandIns", p.drawStandIns, where);
    if (auto it = j.find("config"); it != j.end() && it->is_object()) {
        Read(*it, "answer", p.configAnswer, where + ".config");
        Read(*it, "answers", p.configAnswers, where + ".config");
        Read(*it, "delaySeconds", p.configDelaySeconds, where + ".config");
        Read(*it, "values", p.configValues, where + ".config");
        Read(*it, "missingIsNull", p.missingConfigIsNull, where + ".config");
    }
    if (auto it = j.find("placements"); it != j.end() && it->is_object()) {
        for (auto& [placement, v] : it->items()) {
            PlacementScript script;
            const std::string at = where + ".placements." + placement;
            bool ready = false;
            int result = 0;
            double seconds = 0;
            // Set only when the key was really read; otherwise the optional stays empty and the
            // placement follows the profile's general value.
            if (engine::JsonRead(v, "ready", ready, at)) script.ready = ready;
            if (engine::JsonRead(v, "result", result, at)) script.result = result;
            if (engine::JsonRead(v, "showSeconds", seconds, at)) script.showSeconds = seconds;
            Read(v, "answer", script.answer, at);
            p.placements[placement] = script;
        }
    }
    return p;
}

// On failure the simulation is still installed, with default settings, and false tells the caller
// that the requested profile is not in use.
bool SimulatedVornSdk::Install(const std::string& profileName, BridgePath path) {
    auto j = engine::Resources::LoadJson("sdk/" + profileName);
    if (!j || !j->is_object()) {
        if (auto file = engine::Resources::FindFile("sdk/" + profileName, {".json"}))
            Log::Errorf("Vorn SDK profile '{}' ({}) is damaged: using the stub's defaults", profileName, *file);
        else
            Log::Errorf("Vorn SDK profile '{}' not found in data/sdk: using the stub's defaults", profileName);
        Install(Profile{}, path);
        return false;
    }
    Install(Profile::FromJson(*j, profileName), path);
    return true;
}

// Meant for a name that failed to install: it only looks whether the file exists, so it would call
// a good profile damaged too.
std::string SimulatedVornSdk::ProfileProblem(const std::string& profileName) {
    if (auto file = engine::Resources::FindFile("sdk/" + profileName, {".json"}))
        return "the publisher SDK profile " + profileName + " is damaged (" + *file + " is not a profile)";
    return "no publisher SDK profile named " + profileName;
}

void SimulatedVornSdk::Install(Profile profile, BridgePath path) {
    InstallHook();
    // Unregisters both class names first, so switching from the bridge class to the fallback does
    // not leave the old class to be found.
    Uninstall();
    auto& s = S();
    s = State{};
    s.installed = true;
    s.profile = std::move(profile);
    s.path = path;
    if (path == BridgePath::BridgeClass)
        engine::JavaBridge::RegisterClass(Vorn::AndroidBridge::BridgeClassName, std::make_shared<SdkClass>("bridge"));
    else if (path == BridgePath::FallbackClass)
        engine::JavaBridge::RegisterClass(Vorn::AndroidBridge::FallbackClassName, std::make_shared<SdkClass>("fallback"));
    else
        for (const auto& m : SdkMethods()) AddToActivity(m);
    AddToActivity("screenDebugDialog");
    if (s.profile.drawStandIns) SdkStandInOverlay::Install();
    // The game's bridge opens the classes again on its next use.
    Vorn::AndroidBridge::Release();
    Log::Infof("Vorn SDK simulated with the profile '{}'", s.profile.name.empty() ? "stub" : s.profile.name);
}

// Drops queued ads and config answers, so nothing more is sent. Recorded calls, ad states and
// settings stay readable until the next install.
void SimulatedVornSdk::Uninstall() {
    engine::JavaBridge::UnregisterClass(Vorn::AndroidBridge::BridgeClassName);
    engine::JavaBridge::UnregisterClass(Vorn::AndroidBridge::FallbackClassName);
    S().installed = false;
    S().shows.clear();
    S().configs.clear();
}

bool SimulatedVornSdk::IsInstalled() { return S().installed; }
// Changes apply from the next question or request; an ad already queued keeps its length and
// result.
SimulatedVornSdk::Profile& SimulatedVornSdk::Settings() { return S().profile; }
// Creates an empty script for an unknown name, which changes nothing until one of its fields is
// set.
SimulatedVornSdk::PlacementScript& SimulatedVornSdk::Placement(const std::string& adName) {
    return S().profile.placements[adName];
}
const std::vector<SimulatedVornSdk::Call>& SimulatedVornSdk::Calls() { return S().calls; }

// Without a first argument it counts each call of the method; with one, only calls whose first
// argument is that exact string.
int SimulatedVornSdk::CallCount(std::string_view method, std::optional<std::string> firstArg) {
    int n = 0;
    for (const auto& c : S().calls) {
        if (c.method != method) continue;
        if (firstArg && !(Is<std::string>(c.args, 0) && Str(c.args, 0) == *firstArg)) continue;
        ++n;
    }
    return n;
}

// Forgets the record only; ad states and switch turns carry on.
void SimulatedVornSdk::ClearCalls() { S().calls.clear(); }

// Rebuilt from the recorded calls, so clearing those empties this too. Calls whose first argument
// is not a string are left out.
std::vector<SimulatedVornSdk::CustomEvent> SimulatedVornSdk::CustomEvents() {
    std::vector<CustomEvent> out;
    for (const auto& c : S().calls) {
        if (c.method != "TJCustomEvent" || !Is<std::string>(c.args, 0)) continue;
        CustomEvent e;
        e.id = Str(c.args, 0);
        if (Is<std::string>(c.args, 1)) e.label = Str(c.args, 1);
        if (Is<JavaMap>(c.args, 1)) e.attributes = std::get<JavaMap>(c.args[1]);
        out.push_back(std::move(e));
    }
    return out;
}

SimulatedVornSdk::AdState SimulatedVornSdk::Ad(const std::string& adName) {
    auto it = S().ads.find(adName);
    return it == S().ads.end() ? AdState{} : it->second;
}

std::map<std::string, SimulatedVornSdk::AdState> SimulatedVornSdk::NativeAdsShown() {
    std::map<std::string, AdState> out;
    // A shown banner is skipped because it has no rectangle to draw over.
    for (const auto& [name, ad] : S().ads)
        if (ad.shown && ad.native) out.emplace(name, ad);
    return out;
}

bool SimulatedVornSdk::ExitRequested() { return S().exitRequested; }

std::optional<SimulatedVornSdk::StandIn> SimulatedVornSdk::CurrentStandIn() {
    auto& s = S();
    if (s.shows.empty() || !s.shows.front().started) return std::nullopt;
    const Show& show = s.shows.front();
    return StandIn{show.adName, show.rewarded, Now() - show.startedAt, show.length};
}

void SimulatedVornSdk::CloseStandIn() {
    auto& s = S();
    if (s.shows.empty() || !s.shows.front().started) return;
    // Copied because removing the front entry destroys it, and finishing still needs its data.
    Show show = s.shows.front();
    s.shows.pop_front();
    // A video closed before its end is not watched; a closed interstitial is simply over.
    const bool watched = Now() - show.startedAt + 1e-9 >= show.length;
    Finish(show, show.rewarded && !watched ? 1 : show.result);
    if (!s.shows.empty()) StartShow(s.shows.front());
}

void SimulatedVornSdk::Pump() {
    auto& s = S();
    if (!s.installed) return;
    const double now = Now();
    // The index moves on only when nothing was erased, since erasing shifts the next entry into
    // the same place. Answers that are due leave in the order they were requested.
    for (size_t i = 0; i < s.configs.size();) {
        if (s.configs[i].due <= now + 1e-9) {
            engine::MessageRouter::Send("CoreManager", "GetGameConfigCallBack", s.configs[i].text);
            s.configs.erase(s.configs.begin() + static_cast<long>(i));
        } else ++i;
    }
    // Finishes ads from the front until one still has time to run. Queued ads of length zero
    // therefore all end in one pass, while one of 2 seconds starts and stops the loop. The tiny
    // tolerance absorbs rounding when the time is exactly up.
    while (!s.shows.empty()) {
        Show& show = s.shows.front();
        if (!show.started) StartShow(show);
        if (now - show.startedAt + 1e-9 < show.length) break;
        Show done = show;
        s.shows.pop_front();
        Finish(done, done.result);
        if (!s.shows.empty()) StartShow(s.shows.front());
    }
}
