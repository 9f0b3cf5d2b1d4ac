// Random text as the save file: the reader the game loads its save with must refuse it or read
// it, never crash or hang, and a save it reads must write out, read back and write out the
// same text again (what the game writes is what it reads).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "core/JSONUtils.h"
#include "fuzz/FuzzSupport.h"

using Root = GenericGameSave<FarmSave>;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pf::fuzz::Setup("save");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto root = JSONUtils::ParseSave<Root>(text, error);
    if (!root) {
        if (error.empty()) pf::fuzz::Fail("a refused save gives no reason");
        return 0;
    }
    const std::string written = JSONUtils::ToJson(*root);
    auto again = JSONUtils::ParseSave<Root>(written, error);
    if (!again) pf::fuzz::Fail("the save's own text does not read back: " + error);
    if (JSONUtils::ToJson(*again) != written) pf::fuzz::Fail("a save read back writes out differently");
    return 0;
}
