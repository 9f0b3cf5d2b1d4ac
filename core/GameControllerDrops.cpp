// Things thrown out of a point that bounce on the ground before they are collected: crop drops
// and diamonds; and the collections that empty every barn of the world at once.
#include <algorithm>
#include <climits>
#include <cmath>

#include "actors/AnimalController.h"
#include "actors/PetController.h"
#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Transform.h"
#include "monetisation/HCDrop.h"
#include "world/Barn.h"
#include "world/Drop.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "world/Tree.h"
#include "world/WorldSection.h"

using engine::Log;
using engine::Vector3;

namespace {

// A flat offset of exactly this length in a random direction. Height stays 0, so callers add their
// own lift.
Vector3 Heading(float length) {
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    return Vector3(std::cos(angle) * length, 0, std::sin(angle) * length);
}

}  // namespace

// ---- bounces ----

void GameController::SpawnDrop(engine::Transform* drop, std::function<void()> OnComplete, const Vector3& origin) {
    // The landing point is 1.75 to 3.25 units from the origin and 0.25 above its height. No ground
    // is searched for here, unlike in SpawnHCDrop, so the origin should already stand at a
    // sensible height.
    if (!drop) return;
    drop->SetPosition(origin);
    const Vector3 landing = origin + Vector3(0, 0.25f, 0) + Heading(engine::Random::Range(1.75f, 3.25f));
    Drop::Bounce(drop, landing, std::move(OnComplete));
}

// Drops start at startPos but land around the player when there is one. With toPiggyBank each drop
// counts for one diamond whatever dropValue says; otherwise the balance receives amount times
// dropValue before the first drop is thrown.
void GameController::SpawnHCDrop(int amount, const Vector3& startPos, bool toPiggyBank, int dropValue) {
    if (amount <= 0) return;
    PlayerController* player = Player.Get();
    const Vector3 around = player ? player->transform()->Position() : startPos;
    // The diamonds are the player's from now on: a drop that dies on its way (a world change, the
    // process killed) must not take an earned reward with it.
    if (!toPiggyBank) {
        // Multiplied in 64 bits because the product can pass the int range: 100000 drops of 50000
        // make 5000000000, which is capped at INT_MAX. A negative dropValue credits nothing.
        const long long total = static_cast<long long>(amount) * std::max(0, dropValue);
        AddHC(static_cast<int>(std::min<long long>(total, INT_MAX)));
    }
    if (!HCDrop.IsSet()) Log::Warning("HCDrop is not set: the diamonds are credited without their drops");
    const engine::LayerMask ground = engine::LayerMask::GetMask({"Ground"});
    for (int i = 0; i < amount; ++i) {
        bool taken = true;
        // Fullness is asked again for every drop, since each one adds a diamond. Once the bank is
        // full the remaining drops still fly, but carry taken as false to their landing. This runs
        // before the template check, so a missing template costs no diamonds.
        if (toPiggyBank) {
            taken = !PiggyBankIsFull();
            if (taken) AddToPiggyBank(1);
        }
        engine::GameObject* item = HCDrop.IsSet() ? HCDrop.Instantiate(transform()) : nullptr;
        ::HCDrop* drop = item ? item->GetComponent<::HCDrop>() : nullptr;
        if (!drop) {
            if (item) {
                Log::Errorf("HCDrop '{}' has no HCDrop component", HCDrop.name);
                engine::Object::Destroy(item);
            }
            // Skipping a drop loses only its show, as its diamonds were credited above.
            continue;
        }
        item->transform()->SetPosition(startPos);
        TriggerHaptics(HapticKind::ImpactMedium);

        Vector3 landing;
        // Tries up to 15 points, 3 to 4 units out and 0.4 up, until one has ground beneath it. If
        // none has, the last point tried is used, so a landing over ground is likely but not
        // guaranteed.
        for (int k = 0; k < 15; ++k) {
            landing = around + Heading(engine::Random::Range(3.0f, 4.0f)) + Vector3(0, 0.4f, 0);
            if (engine::Physics::Raycast(landing, Vector3::Down(), 1000.0f, ground)) break;
        }
        // The drop may be destroyed before it lands, so the callback holds a reference it can test
        // instead of the raw pointer.
        engine::Ref<::HCDrop> landed(drop);
        Drop::Bounce(item->transform(), landing,
                     [landed, toPiggyBank, taken, dropValue] {
                         ::HCDrop* d = landed.Get();
                         if (!d) return;
                         if (toPiggyBank) d->AddToPiggyBank(taken);
                         else d->AddToHCBalance(dropValue);
                     })
            .OnStart([] {
                if (FarmSoundManager* sound = FarmSoundManager::Instance())
                    sound->PlayOnce("ItemDropPlop", false, 1, 1, 0.0001f);
            });
    }
}

void GameController::GiveHCPack(int amount) {
    if (amount <= 0) return;
    // Under 700 diamonds a drop is worth 25, from 700 to 4499 it is worth 50, and from 4500 on
    // 100. A pack of 4520 throws 45 drops of 100, then one of 20. A pack of 10 makes no whole
    // drop: the first call returns at once and a single drop of 10 follows.
    const int dropValue = amount >= 4500 ? 100 : amount < 700 ? 25 : 50;
    PlayerController* player = Player.Get();
    const Vector3 at = player ? player->transform()->Position() : transform()->Position();
    SpawnHCDrop(amount / dropValue, at, false, dropValue);
    // The pack is paid in full: what does not make a whole drop comes as one more.
    if (amount % dropValue) SpawnHCDrop(1, at, false, amount % dropValue);
}

void GameController::TestSpawnDiamond(int amount, bool toPiggyBank) {
    PlayerController* player = Player.Get();
    const Vector3 at = player ? player->transform()->Position() : transform()->Position();
    // A hundred drops at most, as the biggest pack throws: the rest is given without a drop.
    constexpr int kMostDrops = 100;
    if (amount <= kMostDrops) {
        SpawnHCDrop(amount, at, toPiggyBank, 1);
    } else if (toPiggyBank) {
        // Piggy bank drops are worth one each, so the excess can't be spread over them and is
        // added directly.
        SpawnHCDrop(kMostDrops, at, true, 1);
        AddToPiggyBank(amount - kMostDrops);
    } else {
        // The balance can take dearer drops: 250 becomes 100 drops of 2, then one of 50.
        SpawnHCDrop(kMostDrops, at, false, amount / kMostDrops);
        if (amount % kMostDrops) SpawnHCDrop(1, at, false, amount % kMostDrops);
    }
}

// ---- collect-all ----

namespace {

// Every unlocked parcel of the world, section by section in the sections' order.
template <class Visit>
void ForEachUnlockedParcel(Visit visit) {
    WorldController* worlds = WorldController::Instance();
    if (!worlds) return;
    for (const auto& s : worlds->Sections)
        if (WorldSection* section = s.Get())
            for (const auto& p : section->UnlockedParcels())
                if (Parcel* parcel = p.Get(); parcel && !parcel->IsLocked) visit(*parcel);
}

// A barn on an open parcel with something in stock.
Barn* CollectibleBarn(WorldSection* section) {
    // A barn whose parcel is gone is treated like one on a locked parcel. CollectAllBarns tests
    // the stock itself.
    Barn* barn = section ? section->SectionBarn() : nullptr;
    if (!barn) return nullptr;
    Parcel* parcel = barn->Parcel.Get();
    return parcel && !parcel->IsLocked ? barn : nullptr;
}

}  // namespace

bool GameController::AreBarnsCollectible() const {
    WorldController* worlds = WorldController::Instance();
    if (!worlds) return false;
    for (const auto& s : worlds->Sections) {
        WorldSection* section = s.Get();
        Barn* barn = section ? section->SectionBarn() : nullptr;
        if (!barn) continue;
        for (const auto& [crop, count] : barn->PurseDico())
            if (count > 0) return true;
    }
    return false;
}

// The first barn hands over at once and the others follow at one-second steps. With three barns
// they run at 0, 1 and 2 seconds and the answer is 3; with nothing to collect it is 0.
float GameController::CollectAllBarns(engine::Transform* tranformFrom) {
    if (!tranformFrom) TriggerHaptics(HapticKind::Success);
    WorldController* worlds = WorldController::Instance();
    float delay = 0;
    if (!worlds) return delay;
    engine::Ref<engine::Transform> from(tranformFrom);
    for (const auto& s : worlds->Sections) {
        WorldSection* section = s.Get();
        if (!section) continue;
        // Catching up comes before the fullness test, so the barn is judged on its stock after the
        // time away.
        section->FastForwardAwayTime();
        Barn* barn = CollectibleBarn(section);
        if (!barn || barn->GetActualFullnessRatio() <= 0) continue;
        // Later hand-overs run seconds from now, when the barn may no longer exist.
        engine::Ref<Barn> handing(barn);
        auto handOver = [handing, from, hadFrom = tranformFrom != nullptr] {
            Barn* b = handing.Get();
            // A collector that went away meanwhile hands over from the barn itself.
            if (b) b->TransferToPlayer(hadFrom ? from.Get() : nullptr);
        };
        if (delay <= 0) handOver();
        else DeferredCalls::InvokeAfterRealtime(this, delay, std::move(handOver));
        delay += 1;
    }
    // TryGetPet answers none until the pets come, so both celebrations are skipped for now.
    if (PetController* dog = TryGetPet("Dog")) dog->Celebrate();
    if (PetController* nian = TryGetPet("NianShou")) nian->Celebrate();
    return delay;
}

bool GameController::AreAnimalsReady() const {
    bool ready = false;
    ForEachUnlockedParcel([&](Parcel& parcel) {
        // Once one animal is ready, the others are passed over without being asked.
        if (AnimalController* animal = parcel.Animal.Get()) ready = ready || animal->ReadyToCollect();
    });
    return ready;
}

void GameController::CollectAllAnimals(engine::Transform* tranformFrom) {
    float delay = 0;
    ForEachUnlockedParcel([&](Parcel& parcel) {
        AnimalController* animal = parcel.Animal.Get();
        if (!animal || !animal->ReadyToCollect()) return;
        // The delay grows only for animals that drop something, so those not ready leave no gaps
        // in the sequence.
        animal->DropLoot(delay, tranformFrom, true);
        delay += 0.2f;
    });
}

bool GameController::AreTreesReady() const {
    bool ready = false;
    ForEachUnlockedParcel([&](Parcel& parcel) {
        if (::Tree* tree = parcel.Tree.Get()) ready = ready || tree->TheoricalNbFruits() > 0;
    });
    return ready;
}

// Works in two passes: the trees are emptied and their fruit summed by crop, then each crop's
// drops are scheduled one crop after another.
float GameController::CollectAllTrees(engine::Transform* fromTransform) {
    CropInventory fruits;
    ForEachUnlockedParcel([&](Parcel& parcel) {
        ::Tree* tree = parcel.Tree.Get();
        // A tree without crop data is left before DropAllFruits, so it keeps its fruit.
        if (!tree || tree->TheoricalNbFruits() <= 0 || !tree->Data) return;
        const int n = tree->DropAllFruits();
        // Set replaces the count, so the earlier sum is added back in: trees of 5 and 7 of the
        // same crop give 12.
        if (n > 0) fruits.Set(tree->Data, fruits.Count(tree->Data) + n);
    });
    // The position is copied now because the throws come later, when the source may have moved or
    // gone.
    const Vector3 from = fromTransform ? fromTransform->Position() : transform()->Position();
    float delay = 0;
    for (const auto& [fruit, count] : fruits) {
        if (count <= 0) continue;
        const std::shared_ptr<CropData> crop = fruit;  // a binding can't be captured by every compiler we build with
        // The trees credited their fruit before they saved: the drops only show it flying in.
        const int drops = count < 20 ? count : 20;
        // The number of drops is not the number of fruits: 12 fruits throw 12 drops, while 45
        // throw 20 plus 5 extra.
        const int extra = count < 20 ? 0 : count % 20;
        auto throwOne = [this, crop, from](float at, bool sound) {
            DeferredCalls::InvokeAfterRealtime(this, at, [this, crop, from, sound] {
                engine::GameObject* go = crop->Drop.IsSet() ? crop->Drop.Instantiate(transform()) : nullptr;
                Drop* drop = go ? go->GetComponent<Drop>() : nullptr;
                if (!drop) {
                    if (go) engine::Object::Destroy(go);
                    return;
                }
                drop->Init(crop, false);
                if (sound)
                    if (FarmSoundManager* s = FarmSoundManager::Instance())
                        s->PlayOnce("CropPlop", false, 0.6f, engine::Random::Range(0.8f, 1.2f), 0.1f);
                engine::Ref<Drop> landed(drop);
                SpawnDrop(drop->transform(), [landed] {
                    if (Drop* d = landed.Get()) d->Collect(0.2f, 0);
                }, from);
            });
        };
        for (int i = 0; i < drops; ++i) throwOne(delay + 0.05f * static_cast<float>(i), true);
        // The extra drops reuse the first time slots, so they fly beside the main ones, and
        // silently to avoid doubling the sound.
        for (int j = 0; j < extra; ++j) throwOne(delay + 0.05f * static_cast<float>(j), false);
        // A crop of a single fruit must not pull the next one earlier than its own start.
        delay += 0.05f * static_cast<float>(std::max(0, drops + extra - 2));
    }
    // Counts up to the last crop's advance, not to its landings: for 5 fruits alone the answer is
    // 0.15, while the fifth drop is thrown at 0.20.
    return delay;
}
