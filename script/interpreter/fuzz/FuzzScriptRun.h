#pragma once
// The fuzz target's last stage: what parses is built and run, with tight limits, in a context
// of its own. Anything but a script error leaving the run is a fault.
#include <string_view>

namespace VeskScript {
void FuzzCompileAndRun(std::string_view text);
}
