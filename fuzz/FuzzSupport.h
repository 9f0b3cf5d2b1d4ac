#pragma once
// What every fuzz target of the game shares: a quiet, headless engine on a virtual clock with a
// folder of its own, made once per process.
#include <string>
#include <string_view>

namespace pf::fuzz {

// Sets the engine up the first time; later calls do nothing. Answers the target's folder.
const std::string& Setup(std::string_view target);

// A fault the target found: stops the run (libFuzzer keeps the input).
[[noreturn]] void Fail(std::string_view what);

}  // namespace pf::fuzz
