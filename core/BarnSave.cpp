#include "core/BarnSave.h"

#include "core/SaveHooks.h"

BarnSave::BarnSave(std::string id) : ID(std::move(id)) {
    if (SaveHooks::UseAdOnThirdWorker && SaveHooks::UseAdOnThirdWorker()) UpgradeIsAd[2] = true;
}
