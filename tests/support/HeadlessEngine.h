#pragma once
// The engine as tests and fuzz targets run it: headless, offline, on a virtual clock that starts
// at 2026-03-01 12:00:00 UTC, with its systems installed, an empty scene, and the save folder
// and preferences file in `folder`. Needs no test framework.
#include <filesystem>

namespace pf::test {

void StartHeadlessEngine(const std::filesystem::path& folder);

}  // namespace pf::test
