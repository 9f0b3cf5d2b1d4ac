#pragma once
// Start-up and shut-down of the game as the program runs it: the engine's modules, the game's
// types and services, the first scene and its first frame. The program and the start-up
// benchmarks share it, so both measure the same start.
#include <string>

#include "app/Options.h"

namespace pf {

// Starts everything and loads the first scene. Answers 0, or the program's exit code when the
// game cannot start (the reason is written to stderr or the log).
int StartGame(const Options& options, const std::string& programPath);
// The first frame (where the game's start-up runs), then the console lines.
void RunFirstFrame(const Options& options);
// Leaves as the phone does: pause, then quit.
void LeaveAsPhone();
// Closes the platform services.
void StopGame();

}  // namespace pf
