/*
 * Brings the engine and the game up in a fixed order, runs the first frame and closes the platform
 * services again. StartGame settles the paths, the clock and the network mode first, then installs
 * the modules and registers the types, and loads the scene last. A caller goes on to RunFirstFrame
 * only when StartGame answers 0, steps further frames itself and ends with StopGame. The state
 * lives in the engine's static services, so nothing is handed from one function to the next but
 * the options.
 */
#include "app/Startup.h"

#include <cstdio>

#include "core/GameTypes.h"
#include "tools/DebugOptions.h"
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
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Ui.h"
#include "engine/video/VideoTypes.h"
#include "engine/window/Window.h"
#include "monetisation/InternetTime.h"
#include "monetisation/SimulatedVornSdk.h"

using namespace engine;

namespace pf {

namespace {
constexpr const char* kFirstScene = "Main";
}  // namespace

int StartGame(const Options& options, const std::string& programPath) {
    // Giving --seconds is what selects the virtual clock; it is independent of --headless, so a
    // simulated run may still have a window.
    const bool simulated = options.seconds.has_value();
    Application::SetHeadless(options.headless);
    Application::SetVersion(PF_VERSION);
    Application::SetPersistentDataPath(options.saveDir.empty() ? DefaultSaveDir() : options.saveDir);
    Application::SetDataPath(options.dataDir.empty() ? DefaultDataDir(programPath) : options.dataDir);
    // Reads the path back from Application, so it has to follow SetDataPath.
    Resources::SetRoot(Application::DataPath());
    if (simulated) Clock::UseVirtual(std::chrono::system_clock::now());

    // Headless and simulated runs never reach outside this machine.
    if (options.headless || simulated) Http::SetOffline(true);
    // Completed requests are handed over in the frame's Messages stage, not at the moment they
    // finish.
    Loop::AddHook(FrameStage::Messages, [] { Http::DeliverCompleted(); }, 0, "http");
    SceneManager::Install();
    RegisterAudioTypes();
    RegisterVideoTypes();
    RegisterGameTypes();
    RegisterScriptGameTypes();
    WindowOptions window;
    window.Headless = options.headless;
    window.ScreenshotsDir = options.screenshotsDir;
    window.FitDisplay = true;
    const bool windowed = Window::Open(window);
    // Input follows whether the window really opened, not the option: if Open fails in a run that
    // is not headless, start-up goes on with the plain input.
    if (windowed) SdlInputSource::InstallForWindow();
    else Input::Install();
    Ui::Install();
#ifdef PF_DEV_TOOLS
    if (windowed) ConsoleOverlay::Install();  // opened with F1 or the backquote key
    DebugOptions::AddDebugPage();
#endif
    // Sound follows the option alone, so a run whose window failed to open still gets the SDL
    // backend.
    if (options.headless) Audio::InstallNull();
    else Audio::Install(std::make_unique<SdlAudioBackend>());
    Tweens::Install();
    Physics::Install();
    AnimationSystem::Install();
    MessageRouter::Install();
    AndroidSimulation::Install();
    // An unknown profile ends the start with 2, the code main also uses for a bad command line; a
    // scene that does not load gives 1.
    if (!SimulatedVornSdk::Install(options.sdkProfile)) {
        std::fprintf(stderr, "parcelfarm: %s\n", SimulatedVornSdk::ProfileProblem(options.sdkProfile).c_str());
        return 2;
    }
    Prefs::Install();
    InternetTime::reputableSites = options.timeSites;
    SceneManager::Instance().SetBuildScenes({kFirstScene});

    Log::Infof("Parcel Farm {}: data {}, saves {}", Application::Version(), Application::DataPath(),
               Application::PersistentDataPath());
    if (!SceneManager::Instance().LoadSceneNow(kFirstScene)) {
        Log::Error("The first scene could not be loaded");
        return 1;
    }
    return 0;
}

// The step is a fixed sixtieth of a second, whatever the target frame rate or the time start-up
// took.
void RunFirstFrame(const Options& options) {
    // Start-up runs in the first frame; console lines run after it.
    Loop::Step(1.0 / 60.0);
    // The lines run in command-line order, with no frame stepped between them here.
    for (const auto& line : options.console) {
        Log::Infof("> {}", line);
        Console::Execute(line);
    }
}

// main calls this only after a --seconds run; its real-time loop ends once a quit has already been
// requested.
void LeaveAsPhone() {
    Application::Pause(true);
    Application::Quit();
}

// Comes after the last frame, since it closes the window and the sound that frames use.
void StopGame() {
    Http::Shutdown();
    Audio::Shutdown();
    Window::Close();
}

}  // namespace pf
