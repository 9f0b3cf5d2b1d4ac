#pragma once
// The game program's command line.
#include <optional>
#include <string>
#include <vector>

namespace pf {

struct Options {
    bool headless = false;
    std::optional<double> seconds;  // run this much game time on the virtual clock, then quit
    std::string saveDir;            // the persistent data folder
    std::string dataDir;            // the content folder
    std::vector<std::string> console;
    std::string screenshotsDir;
    std::string sdkProfile = "demo";
    // The web sites the network clock asks for the time (none: it asks nobody).
    std::vector<std::string> timeSites;
    std::string frameTimesFile;     // windowed runs write each frame's interval here at exit
    bool help = false;
};

// Parses argv; on a bad command line answers none with `error` set.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// $XDG_DATA_HOME/parcelfarm, else ~/.local/share/parcelfarm.
std::string DefaultSaveDir();
// The installed content folder beside the program, else the source tree's.
std::string DefaultDataDir(const std::string& programPath);

}  // namespace pf
