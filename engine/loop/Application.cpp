/*
 * Holds the application's paths, names, flags and listeners in one static state and passes pause
 * and quit events on to the listeners. Pause and Quit store their flag before calling anyone, so a
 * listener that asks IsPaused or IsQuitting sees the new state. Quit ends by raising the loop's
 * own quit flag, which Loop::RunFor checks between frames.
 */
#include "engine/loop/Application.h"

#include <algorithm>
#include <filesystem>

#include "engine/log/Log.h"
#include "engine/loop/Loop.h"

namespace engine {

namespace {
struct AppState {
    std::string persistent;
    std::string data = "data";
    std::string version = "0.1.0";
    std::string product = "Parcel Farm";
    std::string identifier = "com.parcelfarm.game";
    NetworkReachability reach = NetworkReachability::NotReachable;
    int targetFrameRate = -1;
    bool paused = false;
    bool quitting = false;
    bool headless = false;
    // One counter serves both listener lists, so an id names a single listener across them. It
    // starts at 1, so 0 is not handed out.
    int nextId = 1;
    std::vector<std::pair<int, Application::PauseListener>> pause;
    std::vector<std::pair<int, Application::QuitListener>> quit;
};
AppState& S() {
    static AppState s;
    return s;
}
}  // namespace

const std::string& Application::PersistentDataPath() { return S().persistent; }
void Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, and a folder that already exists
    // is no error. After a failure the path is logged and still stored.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Errorf("Cannot create the data folder {}: {}", path, ec.message());
    S().persistent = std::move(path);
}
const std::string& Application::DataPath() { return S().data; }
void Application::SetDataPath(std::string path) { S().data = std::move(path); }
const std::string& Application::Version() { return S().version; }
void Application::SetVersion(std::string v) { S().version = std::move(v); }
const std::string& Application::ProductName() { return S().product; }
const std::string& Application::Identifier() { return S().identifier; }
RuntimePlatform Application::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}
bool Application::IsMobilePlatform() { return Platform() == RuntimePlatform::Android; }
NetworkReachability Application::InternetReachability() { return S().reach; }
void Application::SetInternetReachability(NetworkReachability r) { S().reach = r; }
int Application::TargetFrameRate() { return S().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { S().targetFrameRate = fps; }
bool Application::IsPaused() { return S().paused; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

void Application::Pause(bool paused) {
    auto& s = S();
    s.paused = paused;
    // Walks a copy, because a listener may add or remove listeners and so change s.pause. One
    // removed during the call is still told this time; one added is first told at the next call.
    // Repeating the same value notifies again.
    auto listeners = s.pause;
    for (auto& [id, l] : listeners) l(paused);
}

void Application::Quit() {
    auto& s = S();
    if (s.quitting) return;
    // Set before the listeners run, so a listener that calls Quit itself returns at the check
    // above instead of recursing.
    s.quitting = true;
    auto listeners = s.quit;
    for (auto& [id, l] : listeners) l();
    Loop::RequestQuit();
}
bool Application::IsQuitting() { return S().quitting; }

int Application::AddPauseListener(PauseListener l) {
    auto& s = S();
    s.pause.emplace_back(s.nextId, std::move(l));
    // The entry took the current id and the increment comes after: the first listener gets 1, the
    // next one, of either kind, gets 2.
    return s.nextId++;
}
int Application::AddQuitListener(QuitListener l) {
    auto& s = S();
    s.quit.emplace_back(s.nextId, std::move(l));
    return s.nextId++;
}
void Application::RemoveListener(int id) {
    auto& s = S();
    // The id does not say which kind of listener it belongs to, so both lists are searched. An
    // unknown id removes nothing.
    std::erase_if(s.pause, [id](auto& p) { return p.first == id; });
    std::erase_if(s.quit, [id](auto& p) { return p.first == id; });
}
// Listeners, paths, the headless flag and reachability stay as they are. The loop's quit flag is
// separate and is cleared by Loop::Reset.
void Application::Reset() {
    auto& s = S();
    s.paused = false;
    s.quitting = false;
    s.targetFrameRate = -1;
}

}  // namespace engine
