#include "core/FarmerMode.h"

void FarmerMode::Patch(const FarmerModePatcher& patcher) {
    Sycthe = patcher.Sycthe;
    SeedBag = patcher.SeedBag;
    WaterCan = patcher.WaterCan;
    WaterFX = patcher.WaterFX;
    SeedFX = patcher.SeedFX;
}

namespace farmer_mode_detail {
void CheckKeys(const engine::Json& j, const char* record, std::initializer_list<const char*> known,
               engine::LoadContext& ctx) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (const char* k : known)
            if (it.key() == k) found = true;
        if (!found) {
            ctx.Problem("unknown field '" + it.key() + "' of " + record);
        }
    }
}
}  // namespace farmer_mode_detail
