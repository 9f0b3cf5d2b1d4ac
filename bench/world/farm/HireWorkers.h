#pragma once
// Every barn of the loaded world with its three workers hired, as the worker popup hires them:
// the record's level, then the barn takes the upgrade.
#include "world/Barn.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace pf::bench {

// Answers how many workers serve the world's barns; barns not set up yet (their parcel still
// locked) hire none.
inline int HireEveryWorker(WorldController& worlds) {
    int workers = 0;
    for (const auto& s : worlds.Sections) {
        WorldSection* section = s.Get();
        Barn* barn = section ? section->SectionBarn() : nullptr;
        if (!barn || !barn->IsInitialized() || !barn->Save) continue;
        for (int slot = 0; slot < Barn::NB_WORKERS && static_cast<size_t>(slot) < barn->Workers.size(); ++slot) {
            int& level = barn->Save->WorkersUpgradesIndexes[static_cast<size_t>(slot)];
            if (level < 0) {
                level = 0;
                barn->UpgradeBought(slot);
            }
            ++workers;
        }
    }
    return workers;
}

}  // namespace pf::bench
