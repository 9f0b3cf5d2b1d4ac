// Time to write and to read a late-game save, read as the game reads its save: seven worlds of
// 300 parcels each (aim: under 2 ms each), with nlohmann's document parse beside it for comparison.
#include <benchmark/benchmark.h>

#include "core/JSONUtils.h"
#include "engine/json/Json.h"
#include "tests/core/support/LateGameSave.h"

namespace {

using Root = GenericGameSave<FarmSave>;

const std::string& LateSaveText() {
    static const std::string text = JSONUtils::ToJson(*pf::test::MakeLateGameSave());
    return text;
}

void BM_SerialiseLateGameSave(benchmark::State& state) {
    auto root = pf::test::MakeLateGameSave();
    for (auto _ : state) {
        std::string text = JSONUtils::ToJson(*root);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * LateSaveText().size()));
    state.counters["bytes"] = static_cast<double>(LateSaveText().size());
}
BENCHMARK(BM_SerialiseLateGameSave)->Unit(benchmark::kMillisecond);

void BM_ParseLateGameSave(benchmark::State& state) {
    const std::string& text = LateSaveText();
    for (auto _ : state) {
        std::string error;
        auto root = JSONUtils::ParseSave<Root>(text, error);
        if (!root) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseLateGameSave)->Unit(benchmark::kMillisecond);

// The document parse alone, without building the records.
void BM_NlohmannDocumentParse(benchmark::State& state) {
    const std::string& text = LateSaveText();
    for (auto _ : state) {
        auto doc = engine::Json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
}
BENCHMARK(BM_NlohmannDocumentParse)->Unit(benchmark::kMillisecond);

}  // namespace
