// Cost of compiling script text: a one-line configuration value, cold and warm, and a 1,000-line
// script lexed, parsed in SLL mode alone and parsed the way the game does (SLL with bail-out,
// the full mode only when that fails), on first use (prediction caches cleared) and warm.
#include "script/grammar/ScriptSource.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using VeskScript::ScriptSource;
using EntryRule = ScriptSource::EntryRule;
using Prediction = ScriptSource::Prediction;

// Times the stages of compiling script text through ScriptSource: a short expression from text to
// tree, lexing a large script, and parsing its tokens under three prediction modes. Each function
// is registered several times with a flag that says whether the prediction caches are emptied
// before every pass. Those caches outlive any one ScriptSource, so a warm pass gains from whatever
// was parsed before it, in this benchmark or an earlier one.
const char* const ConfigValue = "GameController.Instance.FishingCooldown * 0.5f + Math.Max(1, level / 2)";

// Read on the first call and kept for the rest of the run. Binary mode leaves the line endings as
// they are in the file. A file that cannot be opened gives an empty text, which shows as a very
// low token count.
const std::string& LargeScript() {
    static const std::string text = [] {
        std::ifstream file(std::string(PF_FIXTURES_DIR) + "/script-grammar/large-script.txt", std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        return content.str();
    }();
    return text;
}

// Empties the prediction caches that every lexer and parser shares, as at the game's start.
void ClearCaches() {
    // A throwaway parse, made only to reach a lexer and a parser. It fills the caches a little
    // itself, so the clearing has to come after it.
    ScriptSource source = ScriptSource::Parse("x;");
    source.Lexer()->getInterpreter<antlr4::atn::LexerATNSimulator>()->clearDFA();
    source.Parser()->getInterpreter<antlr4::atn::ParserATNSimulator>()->clearDFA();
}

void CompileConfigValue(benchmark::State& state, bool cold) {
    for (auto _ : state) {
        if (cold) {
            // Clearing includes a small parse of its own, so the clock is stopped around it.
            state.PauseTiming();
            ClearCaches();
            state.ResumeTiming();
        }
        ScriptSource source = ScriptSource::Parse(ConfigValue, EntryRule::Expression);
        // Text with errors would time error handling instead of a normal parse, so the run is
        // marked as failed.
        if (source.Tree() == nullptr || !source.Errors().empty()) state.SkipWithError("the value did not parse");
        benchmark::DoNotOptimize(source.Tree());
    }
}
BENCHMARK_CAPTURE(CompileConfigValue, Cold, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CompileConfigValue, Warm, false)->Unit(benchmark::kMicrosecond);

void LexLargeScript(benchmark::State& state, bool cold) {
    size_t tokens = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ClearCaches();
            state.ResumeTiming();
        }
        ScriptSource source = ScriptSource::Lex(LargeScript());
        tokens = source.Tokens()->size();
        benchmark::DoNotOptimize(tokens);
    }
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK_CAPTURE(LexLargeScript, FirstUse, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LexLargeScript, Warm, false)->Unit(benchmark::kMillisecond);

void ParseLargeScript(benchmark::State& state, Prediction prediction, bool cold) {
    // Lexed once, outside the loop, so only parsing is timed. The same tokens are parsed again on
    // each pass.
    ScriptSource source = ScriptSource::Lex(LargeScript());
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            ClearCaches();
            state.ResumeTiming();
        }
        source.ParseTokens(EntryRule::StatementList, prediction);
        if (source.Tree() == nullptr || !source.Errors().empty()) state.SkipWithError("the script did not parse");
        benchmark::DoNotOptimize(source.Tree());
    }
}
BENCHMARK_CAPTURE(ParseLargeScript, SllFirstUse, Prediction::SllOnly, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseLargeScript, SllWarm, Prediction::SllOnly, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseLargeScript, GameFirstUse, Prediction::TwoStage, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseLargeScript, GameWarm, Prediction::TwoStage, false)->Unit(benchmark::kMillisecond);
// The full mode by itself, as a measure of what trying SLL first saves.
BENCHMARK_CAPTURE(ParseLargeScript, FullLlWarm, Prediction::LlOnly, false)->Unit(benchmark::kMillisecond);

}  // namespace
