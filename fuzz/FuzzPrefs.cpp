// Random bytes as the preferences file: the store must read it or keep it aside as damaged and
// start empty, never crash or hang; either way what is set and saved afterwards reads back.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& folder = pf::fuzz::Setup("prefs");
    const std::string path = folder + "/prefs.json";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    using engine::Prefs;
    Prefs::Open(path);
    // The game's own keys, of every kind, whatever the file holds under them.
    for (const char* key : {"SignCount", "isSoundActive", "MyVehicleIds", "DV_jy", "CurVehicleId"}) {
        (void)Prefs::GetInt(key, -1);
        (void)Prefs::GetFloat(key, -1);
        (void)Prefs::GetString(key, "none");
        (void)Prefs::HasKey(key);
    }
    Prefs::SetInt("SignCount", 4);
    Prefs::SetString("MyVehicleIds", std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
    if (!Prefs::Save()) pf::fuzz::Fail("the store could not be saved");
    Prefs::Close();
    if (Prefs::GetInt("SignCount", -1) != 4) pf::fuzz::Fail("a saved value did not read back");
    Prefs::Close();
    // Copies kept aside stay few whatever happens, so the folder needs no cleaning here.
    return 0;
}
