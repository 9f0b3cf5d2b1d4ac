#pragma once
// The game started inside a benchmark program as the program itself starts it headless: the
// same start-up, the first scene, its first frame and two seconds of play past the start-up's
// own work. Programs that use it define PF_APP_BINARY (the game's program) and link the app.
#include <string>

#include "app/Options.h"
#include "app/Startup.h"
#include "engine/log/Log.h"
#include "engine/loop/Loop.h"

namespace pf::bench {

// Once per process: the game keeps running for the frame benchmarks that follow. False when it
// did not start. `headless` false opens the game's window (SDL's offscreen driver without a
// display), on the virtual clock all the same.
inline bool StartHeadlessGame(const std::string& saveDir, bool headless = true) {
    engine::Log::Console().SetMin(engine::LogLevel::Error);
    pf::Options o;
    o.headless = headless;
    o.seconds = 1e6;
    o.saveDir = saveDir;
    o.dataDir = PF_DATA_DIR;
    if (pf::StartGame(o, PF_APP_BINARY) != 0) return false;
    pf::RunFirstFrame(o);
    for (int i = 0; i < 120; ++i) engine::Loop::Step(1.0 / 60.0);
    return true;
}

}  // namespace pf::bench
