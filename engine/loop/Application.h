#pragma once
// Facts about the running application and its pause, resume and quit calls.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer, Editor };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);  // creates the folder
    static const std::string& DataPath();                 // the content folder (data/)
    static void SetDataPath(std::string path);
    static const std::string& Version();
    static void SetVersion(std::string v);
    static const std::string& ProductName();
    static const std::string& Identifier();
    static RuntimePlatform Platform();
    static bool IsMobilePlatform();
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool IsPaused();
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Pause (true) or resume (false), as the window system reports focus changes and the
    // game's own pause: listeners are told in order of adding.
    static void Pause(bool paused);
    // Asks the application to quit: quit listeners run, then the loop stops.
    static void Quit();
    static bool IsQuitting();

    using PauseListener = std::function<void(bool)>;
    using QuitListener = std::function<void()>;
    static int AddPauseListener(PauseListener l);
    static int AddQuitListener(QuitListener l);
    static void RemoveListener(int id);
    static void Reset();  // tests
};

}  // namespace engine
