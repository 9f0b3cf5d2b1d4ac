/*
 * Turns the program's arguments into an Options value and finds the default save and content
 * folders. ParseOptions reads the list once, left to right, and gives up at the first bad argument
 * with the reason in `error`. It leaves a folder that was not given empty, and StartGame then asks
 * DefaultSaveDir or DefaultDataDir for it.
 */
#include "app/Options.h"

#include <cstdlib>
#include <filesystem>

namespace pf {

namespace fs = std::filesystem;

std::string Usage() {
    return "usage: parcelfarm [--headless] [--seconds S] [--save-dir DIR] [--data DIR] "
           "[--console \"Command args\"]... [--screenshots DIR] [--sdk-profile NAME] [--time-site URL]... [--frame-times FILE] [--help]";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Advances the loop's own index, so the value is not read again as an option. The next
        // argument is taken whatever it looks like, even with leading dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double s = std::strtod(v.c_str(), &end);
            // strtod leaves `end` at the first character it could not use, so "5s" fails on the
            // "s". Writing !(s >= 0) also turns down NaN, which s < 0 would let through, and the
            // upper limit turns down infinity.
            if (v.empty() || *end != 0 || !(s >= 0) || s > 1e7) {
                error = "--seconds needs a number of seconds";
                return std::nullopt;
            }
            o.seconds = s;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return std::nullopt;
        } else if (a == "--data") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--console") {
            if (!value(v)) return std::nullopt;
            // Repeats add up here and for --time-site, in the order given; for the other options
            // with a value the last one wins.
            o.console.push_back(v);
        } else if (a == "--screenshots") {
            if (!value(o.screenshotsDir)) return std::nullopt;
        } else if (a == "--sdk-profile") {
            if (!value(o.sdkProfile)) return std::nullopt;
        } else if (a == "--time-site") {
            if (!value(v)) return std::nullopt;
            o.timeSites.push_back(v);
        } else if (a == "--frame-times") {
            if (!value(o.frameTimesFile)) return std::nullopt;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

std::string DefaultSaveDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "parcelfarm").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/parcelfarm").string();
    return (fs::current_path() / "parcelfarm-data").string();
}

std::string DefaultDataDir(const std::string& programPath) {
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::path(programPath);
    // Goes up from the program's folder: /usr/bin/parcelfarm gives /usr/share/parcelfarm/data.
    fs::path installed = exe.parent_path().parent_path() / "share/parcelfarm/data";
    if (fs::is_directory(installed, ec)) return installed.string();
#ifdef PF_SOURCE_DATA_DIR
    return PF_SOURCE_DATA_DIR;
#else
    return "data";
#endif
}

}  // namespace pf
