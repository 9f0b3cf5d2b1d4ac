/*
 * Tries the same text under three option sets, each with a new script and context, after the first
 * call has lowered RunGuard's limits.
 */
#include "script/interpreter/fuzz/FuzzScriptRun.h"

#include <string>

#include "script/interpreter/RunGuard.h"
#include "script/interpreter/Script.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

void FuzzCompileAndRun(std::string_view text) {
    static const bool limited = [] {
        RunLimits& l = RunGuard::Limits();
        l.maxSteps = 200'000;
        l.maxCallDepth = 64;
        // 4 shifted left by 20 gives 4,194,304 bytes.
        l.maxAllocationBytes = 4u << 20;
        l.maxStackBytes = 512u << 10;
        l.maxErrorLines = 4;
        return true;
    }();
    (void)limited;
    for (std::uint32_t options : {Script::Default, Script::Expression, Script::Assignment}) {
        // Caught inside the loop, so text that fails as one kind is still tried as the next.
        try {
            Script script{std::string(text), options};
            ScriptContext context;
            script.Run(&context);
        } catch (const ScriptError&) {
            // Failing is what broken text does.
        }
    }
}

}  // namespace VeskScript
