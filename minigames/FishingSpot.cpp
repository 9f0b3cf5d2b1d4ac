/*
 * Puts a school of fish beside the spot, starts the fishing game there and pays out a catch.
 * SpawnSchool and DespawnSchool keep _school and _isReady in step, and the flag is set only after
 * a school has been made. StartMiniGame creates the game under the spot and passes the spot as its
 * owner; OnMiniGameCompleted then removes the school. A catch goes through CreditLoot, which fills
 * the inventory at once and returns a timed list, then through ShowLoot and DropLoot, which only
 * display what is already owned.
 */
#include "minigames/FishingSpot.h"

#include <algorithm>
#include <cmath>

#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "minigames/MiniGame.h"
#include "ui/UIController.h"
#include "world/Drop.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Log;
using engine::Vector3;

PlayerController* FishingSpot::Player() const {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

void FishingSpot::Awake() {
#ifdef PF_DEV_TOOLS
    // The command is filed under the instance id, which is how OnDisable removes it. Its handler
    // holds a Ref, so it does nothing once the spot is gone.
    engine::Ref<FishingSpot> self(this);
    engine::Console::Register(
        GetInstanceID(), "TestSpawnFish", {},
        [self](const engine::Console::Args&) {
            if (FishingSpot* spot = self.Get()) spot->TestSpawnFish();
        },
        "pays out a catch of three small fish, two medium fish and a rare fish");
#endif
}

void FishingSpot::OnDisable() { engine::Console::Unregister(GetInstanceID()); }

bool FishingSpot::Horizontal() const {
    // DeltaAngle measures round the circle, so a yaw of 359.95 is 0.05 from zero and counts as
    // unturned, while 90 counts as horizontal.
    return std::fabs(engine::Mathf::DeltaAngle(transform()->EulerAngles().y, 0)) > 0.1f;
}

// Looks the parcels up afresh and keeps them in _p1 and _p2, so End1 and End2 answer from the
// latest call. Without a world controller it returns false and leaves both as they were.
bool FishingSpot::BothEndsUnlocked() {
    WorldController* worlds = WorldController::Instance();
    if (!worlds) return false;
    const Vector3 at = transform()->Position();
    if (Horizontal()) {
        _p1 = worlds->GetParcelAtPosition(at.x + 3.5f, at.z);
        _p2 = worlds->GetParcelAtPosition(at.x - 3.5f, at.z);
    } else {
        _p1 = worlds->GetParcelAtPosition(at.x, at.z + 3.5f);
        _p2 = worlds->GetParcelAtPosition(at.x, at.z - 3.5f);
    }
    Parcel* a = _p1.Get();
    Parcel* b = _p2.Get();
    return a && b && !a->IsLocked && !b->IsLocked;
}

void FishingSpot::SpawnSchool() {
    // Ready only once the school is in the water: a spot without fish never offers fishing.
    _isReady = false;
    int side = static_cast<int>(SpotSides);
    if (SpotSides == SpotSide::Both) side = engine::Random::Range(0, 2);
    // None arrives here as -1 and is turned down like a side without a transform, which leaves the
    // spot not ready.
    if (side < 0 || side >= static_cast<int>(Spots.size()) || !Spots[side]) {
        Log::Errorf("Fishing spot {}: no side {} to put a school at", gameObject()->Name(), side);
        return;
    }
    engine::Transform* at = Spots[side].Get();
    engine::GameObject* school = FishSchoolPrefab.Instantiate(at);
    if (!school) {
        Log::Errorf("Fishing spot {}: no school template", gameObject()->Name());
        return;
    }
    _school = school;
    _isReady = true;
    // 2 units from the side towards the spot, 1 unit up.
    const Vector3 sidePos = at->Position();
    const Vector3 spotPos = transform()->Position();
    // The side is taken at the spot's height to keep the direction level. With the side at (10, 0,
    // 0) and the spot at (0, 5, 0) the direction is (-1, 0, 0), and the school lands at (8, 1, 0).
    // A side straight above or below the spot gives no direction, so the school is only raised.
    Vector3 toward = spotPos - Vector3(sidePos.x, spotPos.y, sidePos.z);
    toward = toward.SqrMagnitude() > 0 ? toward.Normalized() : Vector3::Zero();
    school->transform()->SetPosition(sidePos + toward * 2 + Vector3::Up());
    school->transform()->SetLocalEulerAngles(Vector3(0, 90, 0));
}

void FishingSpot::DespawnSchool() {
    _isReady = false;
    engine::GameObject* school = _school.Get();
    if (!school) return;
    if (auto* animator = school->GetComponent<engine::Animator>()) animator->SetEnabled(false);
    for (engine::Transform* child : school->transform()->Children()) {
        engine::Ref<engine::GameObject> fish(child->gameObject());
        engine::TransformTweens::Scale(child, 0.2f, 0.5f)
            .SetLink(child->gameObject())
            .OnComplete([fish] {
                if (engine::GameObject* go = fish.Get()) engine::Object::Destroy(go);
            });
    }
    // The school object goes after 1 s, half a second after its fish have finished shrinking.
    // _school is cleared right away, so School() is already empty during the fade.
    engine::Ref<engine::GameObject> gone(school);
    engine::Tweens::DelayedCall(1.0f, [gone] {
        if (engine::GameObject* go = gone.Get()) engine::Object::Destroy(go);
    }).SetLink(school);
    _school = {};
}

void FishingSpot::StartMiniGame() {
    // Inside this class the name MiniGame means the template field, so the type has to be written
    // ::MiniGame.
    engine::GameObject* made = MiniGame.IsSet() ? MiniGame.Instantiate(transform()) : nullptr;
    ::MiniGame* game = made ? made->GetComponent<::MiniGame>() : nullptr;
    if (!game) {
        Log::Errorf("Fishing spot {}: its mini-game template holds no mini-game", gameObject()->Name());
        if (made) engine::Object::Destroy(made);
        return;
    }
    _miniGameInstance = engine::Ref<::MiniGame>(game);
    game->StartMiniGame(this, false);
    if (GameController* controller = GameController::Instance()) controller->SaveGame();
}

void FishingSpot::OnMiniGameCompleted() {
    if (UIController* ui = UIController::Instance()) ui->Hidetool();
    _isReady = false;
    if (engine::GameObject* school = _school.Get()) engine::Object::Destroy(school);
    _school = {};
}

std::vector<FishingSpot::LootUnit> FishingSpot::CreditLoot(const CropInventory& fishCatch, bool hasBonusDrops) {
    std::vector<LootUnit> units;
    GameController* game = GameController::Instance();
    if (!game) return units;
    auto save = GameController::GameSave();
    const int multiplier = save ? std::max(1, save->AnimalLootMultiplier) : 1;
    // The delay keeps growing across crops: three units of one crop and two of the next come out
    // at 0.5, 0.7, 0.9, 1.6 and 1.8 s.
    float delay = 0;
    for (const auto& [crop, count] : fishCatch) {
        if (!crop) continue;
        delay += 0.5f;
        for (int i = 0; i < count; ++i) {
            const int drops = crop->DropAmount.GetRandom();
            game->AddToInventory(crop, drops, false);
            // With a multiplier of 3, units 0 and 3 are ordinary while 1, 2 and 4 are bonuses; a
            // multiplier of 1 gives no bonus at all.
            units.push_back({crop, drops, hasBonusDrops && i % multiplier != 0, delay});
            delay += 0.2f;
        }
    }
    game->UpdateCropsSave();
    return units;
}

void FishingSpot::ShowLoot(const std::vector<LootUnit>& units) {
    PlayerController* player = Player();
    for (const LootUnit& unit : units)
        DropLoot(unit.delay, unit.crop, player ? player->transform() : nullptr, unit.drops, unit.bonus);
}

void FishingSpot::SpawnLoot(const CropInventory& fishCatch, bool hasBonusDrops) {
    ShowLoot(CreditLoot(fishCatch, hasBonusDrops));
    // The save does not wait for the display, since the earliest drop is due 0.5 s later.
    if (GameController* game = GameController::Instance()) game->SaveGame();
}

void FishingSpot::DropLoot(float delay, const std::shared_ptr<CropData>& loot, engine::Transform* fromTransform,
                           int count, bool bonusDrop) {
    if (!loot) return;
    engine::Ref<engine::Transform> from(fromTransform ? fromTransform : transform());
    DeferredCalls::InvokeAfterRealtime(this, delay, [this, loot, from, count, bonusDrop] {
        GameController* game = GameController::Instance();
        // The origin may have gone during the delay. Then nothing is shown, and the inventory is
        // unaffected.
        engine::Transform* origin = from.Get();
        if (!game || !origin) return;
        // The catch is paid already; however big, a handful of pick-ups shows it.
        for (int k = 0; k < std::min(count, Drop::MaxShownDrops); ++k) {
            Drop* drop = Drop::Spawn(loot, origin->Position(), bonusDrop);
            if (!drop) {
                Log::Warningf("Fishing spot {}: no drop can be made for {}", gameObject()->Name(), loot->cropName);
                return;
            }
            engine::Ref<Drop> landed(drop);
            game->SpawnDrop(drop->transform(), [landed] {
                if (Drop* d = landed.Get()) d->Collect(0.2f, 0);
            }, origin->Position());
        }
    });
}

void FishingSpot::TestSpawnFish() {
    CropInventory fish;
    if (auto small = GameController::GetCropDataByName("SmallFish")) fish.Set(small, 3);
    if (auto medium = GameController::GetCropDataByName("MediumFish")) fish.Set(medium, 2);
    if (auto rare = GameController::GetCropDataByName("RareFish")) fish.Set(rare, 1);
    SpawnLoot(fish, false);
}
