/*
 * Counts a script run's log lines against its maximum; with 3, lines one to three pass, and the
 * fourth is refused but triggers the single warning.
 */
#include "engine/reflect/RunBudget.h"

#include "engine/log/Log.h"

namespace engine {

namespace {
struct LogCount {
    bool active = false;
    int max = 0;
    int written = 0;
};
LogCount gLog;
}  // namespace

void RunBudget::BeginLog(int maxLines) { gLog = {true, maxLines, 0}; }

void RunBudget::EndLog() { gLog.active = false; }

bool RunBudget::MayLog() {
    if (!gLog.active) return true;
    int n = ++gLog.written;
    if (n == gLog.max + 1) Log::Warning("Script log lines past this one are left out of this run");
    return n <= gLog.max;
}

}  // namespace engine
