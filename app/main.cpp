// Parcel Farm: starts the engine, loads the first scene and runs the frame loop, in a window
// or headless on the virtual clock.
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/Options.h"
#include "core/CoreTypes.h"
#include "core/GameControllerTypes.h"
#include "core/ScriptTypes.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/log/Log.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "engine/video/VideoTypes.h"
#include "engine/window/Window.h"
#include "monetisation/MonetisationTypes.h"
#include "monetisation/SimulatedVornSdk.h"
#include "ui/localization/LocalizationTypes.h"
#include "ui/UiTypes.h"
#include "world/WorldTypes.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr const char* kFirstScene = "Main";

void RunConsoleLines(const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        Log::Infof("> {}", line);
        Console::Execute(line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = pf::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "parcelfarm: %s\n%s\n", error.c_str(), pf::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s\n", pf::Usage().c_str());
        return 0;
    }
    const bool simulated = options->seconds.has_value();

    Application::SetHeadless(options->headless);
    Application::SetVersion(PF_VERSION);
    Application::SetPersistentDataPath(options->saveDir.empty() ? pf::DefaultSaveDir() : options->saveDir);
    Application::SetDataPath(options->dataDir.empty() ? pf::DefaultDataDir(argv[0]) : options->dataDir);
    Resources::SetRoot(Application::DataPath());
    if (simulated) Clock::UseVirtual(std::chrono::system_clock::now());

    // Headless and simulated runs never reach outside this machine.
    if (options->headless || simulated) Http::SetOffline(true);
    Loop::AddHook(FrameStage::Messages, [] { Http::DeliverCompleted(); }, 0, "http");
    SceneManager::Install();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterCoreTypes();
    RegisterGameControllerTypes();
    RegisterWorldTypes();
    RegisterLocalizationTypes();
    ::RegisterUiTypes();
    RegisterMonetisationTypes();
    RegisterScriptGameTypes();
    WindowOptions window;
    window.Headless = options->headless;
    window.ScreenshotsDir = options->screenshotsDir;
    const bool windowed = Window::Open(window);
    if (windowed) SdlInputSource::InstallForWindow();
    else Input::Install();
    Ui::Install();
#ifdef PF_DEV_TOOLS
    if (windowed) ConsoleOverlay::Install();  // opened with F1 or the backquote key
#endif
    if (options->headless) Audio::InstallNull();
    else Audio::Install(std::make_unique<SdlAudioBackend>());
    Tweens::Install();
    Physics::Install();
    AnimationSystem::Install();
    MessageRouter::Install();
    AndroidSimulation::Install();
    if (!SimulatedVornSdk::Install(options->sdkProfile)) {
        std::fprintf(stderr, "parcelfarm: no publisher SDK profile named %s\n", options->sdkProfile.c_str());
        return 2;
    }
    Prefs::Install();
    SceneManager::Instance().SetBuildScenes({kFirstScene});

    Log::Infof("Parcel Farm {}: data {}, saves {}", Application::Version(), Application::DataPath(),
               Application::PersistentDataPath());
    if (!SceneManager::Instance().LoadSceneNow(kFirstScene)) {
        Log::Error("The first scene could not be loaded");
        return 1;
    }
    // Start-up runs in the first frame; console lines run after it.
    Loop::Step(1.0 / 60.0);
    RunConsoleLines(options->console);

    if (simulated) {
        Loop::RunFor(*options->seconds);
        // Leave as the phone does: pause, then quit.
        Application::Pause(true);
        Application::Quit();
        Log::Infof("Ran {} s of game time in {} frames", *options->seconds, Time::FrameCount());
    } else {
        while (!Loop::QuitRequested()) {
            double start = Clock::Monotonic();
            Loop::StepReal();
            int fps = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : 60;
            double left = 1.0 / fps - (Clock::Monotonic() - start);
            if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
        }
    }
    Http::Shutdown();
    Audio::Shutdown();
    Window::Close();
    return 0;
}
