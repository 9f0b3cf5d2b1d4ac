// What reading the game's content costs at start: the sprite sheet's picture, measured at load
// and beside it the same load with its pixels decoded (what an upload to a device adds); the
// largest world file read into a document, beside the JSON library's own parse of its text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/render/Texture.h"
#include "engine/res/Resources.h"

using namespace engine;

namespace {

const std::string kSheet = std::string(PF_DATA_DIR) + "/Icons/sheet.png";

void BM_SheetPng_Load(benchmark::State& state) {
    for (auto _ : state) {
        auto tex = Texture::LoadPng(kSheet);
        benchmark::DoNotOptimize(tex);
    }
}
BENCHMARK(BM_SheetPng_Load)->Unit(benchmark::kMicrosecond);

void BM_SheetPng_LoadAndDecode(benchmark::State& state) {
    for (auto _ : state) {
        auto tex = Texture::LoadPng(kSheet);
        benchmark::DoNotOptimize(tex->Pixels().data());
    }
}
BENCHMARK(BM_SheetPng_LoadAndDecode)->Unit(benchmark::kMicrosecond);

void BM_WorldJson_LoadJson(benchmark::State& state) {
    Resources::SetRoot(PF_DATA_DIR);
    for (auto _ : state) {
        auto doc = Resources::LoadJson("Worlds/World0");
        benchmark::DoNotOptimize(doc);
    }
    Resources::SetRoot({});
}
BENCHMARK(BM_WorldJson_LoadJson)->Unit(benchmark::kMicrosecond);

// Reference: the file read and parsed by the JSON library alone.
void BM_WorldJson_LibraryParse(benchmark::State& state) {
    const std::string file = std::string(PF_DATA_DIR) + "/Worlds/World0.json";
    for (auto _ : state) {
        auto text = ReadTextFile(file);
        auto doc = Json::parse(*text);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_WorldJson_LibraryParse)->Unit(benchmark::kMicrosecond);

}  // namespace
