// Selling crops to merchants, and the unit price of a crop that the whole game shows and pays.
#include <algorithm>
#include <cmath>

#include "actors/Merchand.h"
#include "actors/SkinManager.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"

#include "engine/tween/Tweens.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"
#include "world/FieldCell.h"
#include "world/World.h"
#include "world/WorldController.h"

// Turns crops into coins batch by batch, and computes the unit price used for it. Sell picks one
// crop, sizes the batch with SellBatchSize, multiplies it by the inflated price and adds the skin
// and pet bonuses. Stock, record and coins are updated within the call, while the callback and the
// removal of an emptied cell follow later. Prices build up in layers: a rounded price at a crop
// level, the choice of that level, then the world inflation.
int GameController::SellBatchSize(int count, float speedMultiplier) {
    const float t = std::clamp(static_cast<float>(count) / 500.0f, 0.0f, 1.0f);
    // Grows from 2 towards 100 times the speed, reached at a stack of 500: at speed 1, 250 crops
    // give 51. A stack of 3000 would give 100 and need 30 rounds, so the fifteenth, 200, is used
    // instead.
    const float lerp = 2.0f + (speedMultiplier * 100.0f - 2.0f) * t;
    // Defined for any speed: never below nothing, never beyond the int range.
    int batch = engine::Mathf::FloorToInt(std::max(0.0f, lerp));
    // Big stacks go in fifteenths, so they do not take forever.
    if (count > 1000 && (batch == 0 ? 0 : count / batch) >= 16) batch = std::max(batch, count / 15);
    return batch;
}

HugeNumber GameController::Sell(Merchand* merchand, SellDelegate callback, engine::Transform* fromTransform,
                                float speedMultiplier) {
    if (!merchand) return HugeNumber(0);
    const auto& bought = merchand->Crops;
    std::shared_ptr<CropData> crop;
    int count = 0;
    // Sells one kind per call, the first held crop that the merchant buys; other kinds need
    // further calls.
    for (const auto& [held, amount] : Inventory) {
        if (std::find(bought.begin(), bought.end(), held) != bought.end()) {
            crop = held;
            count = amount;
            break;
        }
    }
    if (!crop) return HugeNumber(0);

    // An empty or negative stack goes as a whole, for nothing.
    const int batch = count > 0 ? std::min(count, SellBatchSize(count, speedMultiplier)) : count;
    Inventory.Set(crop, count - batch);

    const HugeNumber base = HugeNumber(static_cast<double>(batch)) * GetCropPriceWithInflation(crop);
    const SkinManager* skins = SkinManager::instance();
    const float skinMultiplier = skins ? skins->SkinCoinMultiplier() : 1.0f;
    // The skin bonus is taken from the base and added, not multiplied with the pets: a base of
    // 100, skin 1.2 and pet factor 1.5 pay 170, not 180.
    const HugeNumber skinBonus = base * HugeNumber(static_cast<double>(skinMultiplier - 1.0f));
    auto save = GameSave();
    const bool cat = save && save->HasPet("Cat");
    const bool nianShou = save && save->HasPet("NianShou");
    float petFactor = 1;
    // Two pets add their bonuses: 1.5 and 1.3 make 1.8.
    if (cat && nianShou) petFactor = CatCoinMultiplier + NianShouCoinMultiplier - 1.0f;
    else if (cat) petFactor = CatCoinMultiplier;
    else if (nianShou) petFactor = NianShouCoinMultiplier;
    HugeNumber gain = base * HugeNumber(static_cast<double>(petFactor)) + skinBonus;
    // A crop the world prices below zero sells for nothing rather than costing coins.
    if (gain < HugeNumber(0)) gain = HugeNumber(0);

    // Only a sale whose crops leave from the merchant's own transform counts towards its sold
    // amount, which is flushed below once it can sell nothing more.
    const bool ownSale = fromTransform && fromTransform == merchand->transform();
    if (ownSale) merchand->AddSoldAmount(gain);

    UIController* ui = UIController::Instance();
    if (ui) ui->RefreshInventory(crop, count - batch);
    // Must run before the crop is removed below: UpdateCropsSave writes only crops still in the
    // inventory, so a sold-out crop would otherwise keep its old amount in the record and return
    // on the next load.
    UpdateCropsSave();
    if (ui && fromTransform) {
        ui->FlyCrop(crop, fromTransform->Position(), 0.6f, 0, false, false, [] {
            if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("CropPlop", false, 1, 1, 0.001f);
        });
    }

    // Paid with the sale: the crops leave and the coins come in the same step, so no save holds
    // one without the other. The merchant's coin only shows the gain, and goes with the merchant.
    AddMoney(gain);
    engine::Ref<Merchand> seller(merchand);
    engine::Tweens::DelayedCall(0.6f, [callback, gain, seller] {
        if (seller && callback) callback(gain);
    }).SetLink(merchand->gameObject());

    if (batch == count) {
        Inventory.Remove(crop);
        DeferredCalls::InvokeAfterRealtime(this, 0.2f, [crop] {
            if (UIController* strip = UIController::Instance()) strip->RemoveCell(crop, true);
        });
    }
    if (ownSale && !merchand->CanSellToThisMerchand()) merchand->FlushSoldAmount();
    return gain;
}

// Base value plus a fixed extra per level, times GainsMultiplier, then rounded: 10 with an extra
// of 2.5 at level 2 and a multiplier of 1 gives 15. No world or crop gives 0.
HugeNumber GameController::GetCropPriceAtLevel(const std::shared_ptr<CropData>& crop, int levelZeroBased,
                                               const World* world) {
    if (!world || !crop) return HugeNumber(0);
    const int dropValue = world->GetCropDropValue(*crop);
    const float extra = world->GetCropLevelExtraValue(*crop) * static_cast<float>(levelZeroBased);
    const HugeNumber price = (HugeNumber(static_cast<double>(dropValue)) + HugeNumber(static_cast<double>(extra))) *
                             HugeNumber(GainsMultiplier);
    return price.Rounded();
}

HugeNumber GameController::GetCropPrice(const std::shared_ptr<CropData>& crop, const CropLevels* cropLevels,
                                        const World* world) {
    WorldController* worlds = WorldController::Instance();
    if (!world) world = worlds ? worlds->CurrentWorld() : nullptr;
    int level = 0;
    // The world controller's level is lowered by one to start from zero. Levels passed in a map
    // are used as they are, and a crop absent from it counts as 1.
    if (!cropLevels) {
        level = worlds && crop ? std::max(0, worlds->GetCropLevel(*crop) - 1) : 0;
    } else {
        auto it = cropLevels->find(crop.get());
        level = it == cropLevels->end() ? 1 : it->second;
    }
    return GetCropPriceAtLevel(crop, level, world);
}

// Inflation multiplies the already rounded price, so the result is not rounded again. Without a
// world controller the factor is 1.
HugeNumber GameController::GetCropPriceWithInflation(const std::shared_ptr<CropData>& crop,
                                                     const CropLevels* cropLevels, const World* world) {
    WorldController* worlds = WorldController::Instance();
    const int inflation = worlds ? worlds->EconomyInflation() : 1;
    return GetCropPrice(crop, cropLevels, world) * HugeNumber(static_cast<double>(inflation));
}

// Anything that is not a FieldCell gets full speed, null included, since dynamic_cast of a null
// pointer gives null.
float GameController::GetSpeedMultiplierForDetectableType(const engine::Object* detectable) {
    return dynamic_cast<const FieldCell*>(detectable) ? 0.4f : 1.0f;
}
