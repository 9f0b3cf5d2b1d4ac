/*
 * Patching copies all five references, so an unset one clears the old.
 */
#include "core/FarmerMode.h"

void FarmerMode::Patch(const FarmerModePatcher& patcher) {
    Sycthe = patcher.Sycthe;
    SeedBag = patcher.SeedBag;
    WaterCan = patcher.WaterCan;
    WaterFX = patcher.WaterFX;
    SeedFX = patcher.SeedFX;
}
