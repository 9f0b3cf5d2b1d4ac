// The farm's timed events: rain over the player's section, and the fishing school that follows
// the player from spot to spot.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "minigames/FishingSpot.h"
#include "monetisation/AdsManager.h"
#include "monetisation/PopUpAd.h"
#include "monetisation/PopUpPiggyBank.h"
#include "monetisation/VornAdsManager.h"
#include "tools/DebugOptions.h"
#include "ui/IdleUI.h"
#include "ui/PopupWorker.h"
#include "ui/MiniMapController.h"
#include "ui/PopupRain.h"
#include "ui/UIController.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/ToolBox.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::DateTime;
using engine::Log;
using engine::Vector3;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* go = object.Get()) go->SetActive(on);
}

void ShowSigns(bool on) {
    if (UIController* ui = UIController::Instance())
        if (engine::Transform* signs = ui->SignRoot.Get()) signs->gameObject()->SetActive(on);
}

// The distance jumps to `from` at once and then runs to `to` over `duration`, so a caller that
// wants no visible step must pass the current distance as `from`.
void TweenShadowDistance(float from, float to, float duration) {
    engine::RenderSettings::SetShadowDistance(from);
    engine::Tweens::Float(from, to, duration, [](float d) { engine::RenderSettings::SetShadowDistance(d); })
        .SetUpdate(true);
}

// The rain thins out over 10 s.
void FadeRainOut(engine::ParticleSystem* rain) {
    if (!rain) return;
    // The tween outlives this call, so it holds a handle and looks the particle system up again at
    // every step; a raw pointer would dangle once the rain object is destroyed.
    engine::Ref<engine::ParticleSystem> ps(rain);
    engine::Tweens::Float(120, 0, 10, [ps](float rate) {
        if (engine::ParticleSystem* p = ps.Get()) p->EmissionRate = rate;
    }).SetLink(rain->gameObject());
}

// A frequency of the adaptive tuning divides a wait: a table's 0 (or less) would make the wait
// endless, so it counts as 1.
float Frequency(float value) { return value > 0 ? value : 1.0f; }

}  // namespace

// ---- the ad-event check ----

namespace {

// Nothing holds the screen or the farmer, so a forced event may start.
bool FreeForAnEvent(const GameController& game) {
    // Every test here is a veto, and a missing player, ads manager or world controller vetoes too.
    // The other interface parts are optional: without them their test is skipped.
    UIController* ui = UIController::Instance();
    const PlayerController* player = game.Player.Get();
    if (game.IsInMiniGame || !player || player->IsFreeze) return false;
    if (PopupWorker::IsShowing() || PopUpAd::isShowing()) return false;
    // The info popups count as open while their root has at least one child, so whatever closes
    // one has to remove it from the root.
    if (IdleUI* idle = IdleUI::Instance())
        if (engine::GameObject* infos = idle->PopUpInfoRoot.Get(); infos && !infos->transform()->Children().empty())
            return false;
    if (MiniMapController* map = MiniMapController::Instance(); map && map->IsActive()) return false;
    if (ui)
        if (PopUpPiggyBank* piggy = ui->PopUpPiggyBank.Get(); piggy && piggy->IsOpened()) return false;
    auto save = GameController::GameSave();
    AdsManager* ads = AdsManager::Instance();
    if (!ads || !ads->IsInterstitialCooldownElapsed("Rain", save && save->FreeRain)) return false;
    WorldController* worlds = WorldController::Instance();
    if (!worlds || !worlds->CanFieldsGrow()) return false;
    return !(ui && ui->IsShowingPopup());
}

}  // namespace

// Each pass starts at most one event, and rain goes first. A passing animal is considered only
// when FreeForAnEvent refuses, for instance during the ad cooldown, so it does not need a free
// screen.
void GameController::CheckAdEvents() {
    if (ShouldMonetize()) {
        if (FreeForAnEvent(*this)) {
            // In ad test mode rain also needs the debug option. The pass ends here either way, so
            // no animal is tried in its place.
            if (!VornAdsManager::IsTest() || DebugOptions::CanShowRain()) StartRain();
            return;
        }
        // With four animals already passing nothing is added. A failed spawn leaves _nextPigSpawn
        // in the past, so the next pass tries again instead of waiting a whole interval.
        if (DateTime::Now() > _nextPigSpawn && AnimalController::PassingByAnimalCount() <= 3) {
            // The multiplier scales the chance directly: a probability of 0.1 with a multiplier of
            // 2 makes draws below 0.2 rare. A product of 0 gives no rare animal, because the
            // comparison is strict.
            const bool rare = engine::Random::Range(0.0f, 1.0f) < UnicornProbability * UnicornMultiplier;
            if (SpawnSpecialAnimal(rare)) {
                UpdateNextPigSpawn();
                return;
            }
        }
    }
    if (auto save = GameSave()) save->IsBarnTrialActive();
}

// ---- rain ----

void GameController::StartRain() {
    // Rain has two courses. The free one leaves the screen and the farmer alone and ends itself
    // through StopRainFree. The other takes over the view and opens the popup; it sets no timer of
    // its own, so it lasts until StopRain is called, which brings back the screen, the signs and
    // the camera.
    PlayerController* player = Player.Get();
    if (engine::ParticleSystem* rain = RainPS.Get()) {
        const float x = player ? player->transform()->Position().x : 0.0f;
        // The emitter follows the player along x only, the same axis GetSectionForX uses to choose
        // the section that will ripen.
        rain->transform()->SetPosition(Vector3(x, 0, 0));
        rain->gameObject()->SetActive(true);
        rain->Play();
    }
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->StartRain();

    auto save = GameSave();
    if (save && save->FreeRain) {
        if (AdsManager* ads = AdsManager::Instance()) ads->ResetInterstitialCoolDown(false);
        // The cooldown is restarted before the timer is set, and the early return keeps the free
        // course away from the popup, the camera and the rain mode below. StopRainFree therefore
        // has none of these to undo.
        DeferredCalls::InvokeAfterRealtime(this, 2.0f, [this] { StopRainFree(); });
        return;
    }

    // FadeRainOut leaves the emission rate at 0 when it finishes, and Play does not raise it, so
    // the full rate is set again here.
    if (engine::ParticleSystem* rain = RainPS.Get()) rain->EmissionRate = 120;
    if (player) {
        player->SetInRainMode(true);
        if (engine::Transform* visual = player->VisualRoot.Get())
            engine::TransformTweens::LocalRotate(visual, Vector3(0, 156, 0), 0.4f).SetLink(visual->gameObject());
    }
    UIController* ui = UIController::Instance();
    ShowSigns(false);
    if (ui) {
        Show(ui->GameScreen, false);
        if (::PopupRain* popup = ui->PopupRain.Get()) popup->Open();
    }
    if (CameraRig* rig = CameraRig::Instance()) rig->SetCameraPreset(RainAnglePreset, 1, engine::Ease::OutQuad, true);
    if (MiniMapController* map = MiniMapController::Instance()) map->CloseInstant();
    TweenShadowDistance(engine::RenderSettings::GetShadowDistance(), 30, 1);
}

// The delays below all count from this call and are not chained: rain mode ends at 0.7 s, the
// reward and the game screen come at 1.6 s, and the signs StartRain hid return at 2 s. Changing
// one does not shift the others.
void GameController::StopRain() {
    GrowSection(true);
    FadeRainOut(RainPS.Get());
    if (CameraRig* rig = CameraRig::Instance()) {
        // The camera first snaps, with duration 0, to the game preset at distance 40. The
        // two-second move further down then starts from there, so it has to stay after these two
        // calls.
        rig->SetCameraPreset(GamePreset, 0, engine::Ease::OutQuad, true);
        rig->SetDistance(40, 0, engine::Ease::Linear, true);
    }
    TweenShadowDistance(60, 50, 1);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->StopRain();
    if (CameraRig* rig = CameraRig::Instance()) rig->SetCameraPreset(GamePreset, 2, engine::Ease::InOutQuad, true);

    DeferredCalls::InvokeAfterRealtime(this, 0.7f, [this] {
        if (PlayerController* player = Player.Get()) player->SetInRainMode(false);
        if (ToolBox* tools = ToolBox::Instance()) tools->HideTools();
    });
    DeferredCalls::InvokeAfterRealtime(this, 1.6f, [this] {
        // The player is looked up when the timer fires, so the reward drops where the farmer
        // stands by then, not where the rain ended.
        if (PlayerController* player = Player.Get())
            SpawnHCDrop(IVHCGainAmount, player->transform()->Position(), false, 1);
        if (UIController* ui = UIController::Instance()) Show(ui->GameScreen, true);
        if (ToolBox* tools = ToolBox::Instance()) tools->gameObject()->SetActive(true);
    });
    DeferredCalls::InvokeAfterRealtime(this, 2.0f, [] { ShowSigns(true); });
}

void GameController::StopRainFree() {
    // The slow ripening runs on past this method: its last group is due 4.5 s after the call, well
    // after the reward at 1.6 s.
    GrowSection(false);
    FadeRainOut(RainPS.Get());
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->StopRain();
    DeferredCalls::InvokeAfterRealtime(this, 1.6f, [this] {
        if (PlayerController* player = Player.Get())
            SpawnHCDrop(IVHCGainAmount, player->transform()->Position(), false, 1);
    });
}

// Ripens the unlocked crops of the player's section in random waves. Together means 3 waves at 0,
// 0.15 and 0.3 s; otherwise there are 10, from 0 to 4.5 s in steps of 0.5 s. The section is fixed
// at the call, so walking into another one does not redirect later waves.
void GameController::GrowSection(bool allTogether) {
    WorldController* worlds = WorldController::Instance();
    PlayerController* player = Player.Get();
    if (!worlds || !player) return;
    WorldSection* section = worlds->GetSectionForX(player->transform()->Position().x);
    if (!section) return;
    const int groups = allTogether ? 3 : 10;
    const float step = allTogether ? 0.15f : 0.5f;

    // The ripening comes later: a cell that ripened meanwhile (and was maybe picked already) is
    // left alone, so the rain never pays twice, and a cell of a world that went away is gone from
    // its handle.
    struct Pending {
        engine::Ref<FieldCell> cell;
        // The count when the rain chose the cell. If it was 4 and the cell ripened by itself and
        // was picked before its wave, the state is no longer Harvest but the count is 5, so the
        // wave skips it. Testing the state alone would ripen it a second time.
        int timesRipe;
    };
    std::vector<std::vector<Pending>> grouped(groups);
    for (const auto& p : section->UnlockedParcels()) {
        Parcel* parcel = p.Get();
        Field* field = parcel ? parcel->Field.Get() : nullptr;
        if (!field) continue;
        for (const auto& c : field->FieldCells) {
            FieldCell* cell = c.Get();
            if (!cell || cell->CurrentState() == Field::State::Harvest) continue;
            // The draw must stay below `groups`, the size of `grouped`. Waves are drawn cell by
            // cell, so their sizes differ and one may be empty, which is harmless.
            grouped[engine::Random::Range(0, groups)].push_back({c, cell->TimesRipe()});
        }
    }
    engine::Ref<PlayerController> who(player);
    for (int j = 0; j < groups; ++j) {
        // Each wave owns its list, because `grouped` is gone by the time the later ones run. The
        // player travels as a handle for the same reason.
        auto ripen = [cells = std::move(grouped[j]), who] {
            for (const Pending& p : cells) {
                FieldCell* cell = p.cell.Get();
                if (!cell || cell->TimesRipe() != p.timesRipe || cell->CurrentState() == Field::State::Harvest) continue;
                cell->ChangeState(Field::State::Harvest, false, false, who.Get(), false, false);
            }
        };
        // The first wave runs inside this call, so some crops can be ripe before it returns; the
        // rest wait for their timers.
        if (j == 0) ripen();
        else DeferredCalls::InvokeAfterRealtime(this, j * step, std::move(ripen));
    }
}

// Works at once, without waves, on the unlocked parcels only. Cells already at seed are skipped,
// so a second call in a row changes nothing.
void GameController::CleanSection() {
    WorldController* worlds = WorldController::Instance();
    PlayerController* player = Player.Get();
    if (!worlds || !player) return;
    WorldSection* section = worlds->GetSectionForX(player->transform()->Position().x);
    if (!section) return;
    for (const auto& p : section->UnlockedParcels()) {
        Field* field = p ? p->Field.Get() : nullptr;
        if (!field) continue;
        for (const auto& c : field->FieldCells)
            if (FieldCell* cell = c.Get(); cell && cell->CurrentState() != Field::State::Seed)
                cell->ChangeState(Field::State::Seed, false, false, player, false, false);
    }
}

// ---- passing animals ----

bool GameController::SpawnSpecialAnimal(bool rare) {
    // Looks for a landing point up to 10 times and places one animal at the first that passes.
    // False means nothing was left in the scene, and CheckAdEvents then keeps the spawn due.
    PlayerController* player = Player.Get();
    WorldController* worlds = WorldController::Instance();
    const engine::TemplateRef& prefab = rare ? UnicornPrefab : PigPrefab;
    if (!player || !worlds || !prefab.IsSet()) return false;
    const engine::LayerMask ground = engine::LayerMask::GetMask({"Ground"});
    for (int attempt = 0; attempt < 10; ++attempt) {
        Vector3 at = player->transform()->Position() + engine::Random::InsideUnitSphere() * 12.0f;
        // Flattening the random point from the sphere keeps it within 12 units of the player on
        // the ground plane.
        at.y = 0;
        if (std::hypot(at.x, at.z) <= 4) continue;
        const Vector3 above(at.x, 100, at.z);
        // The ray starts at height 100 and sees only the Ground layer, so a point beyond the edge
        // of the land is dropped here.
        if (!engine::Physics::Raycast(above, Vector3::Down(), 1000.0f, ground)) continue;
        // Free ground: what lies under the point is no roof nor barn.
        engine::RaycastHit hit;
        // A ball of radius 0.5 then falls against every layer except triggers, and its first
        // contact must lie below 0.6. A roof at height 3 is rejected, bare ground at 0 passes, and
        // hitting nothing also rejects the point.
        if (!engine::Physics::SphereCast(above, 0.5f, Vector3::Down(), hit, 1000.0f, engine::LayerMask::Everything(),
                                         engine::QueryTriggerInteraction::Ignore) ||
            hit.point.y >= 0.6f)
            continue;

        WorldSection* section = worlds->GetSectionForX(at.x);
        engine::GameObject* go = prefab.Instantiate(section ? section->transform() : worlds->transform());
        AnimalController* animal = go ? go->GetComponent<AnimalController>() : nullptr;
        // A template without an animal would fail the same way on every attempt, so the new object
        // is destroyed and the search stops.
        if (!animal) {
            if (go) engine::Object::Destroy(go);
            Log::Errorf("The passing animal's template '{}' holds no animal", prefab.name);
            return false;
        }
        go->transform()->SetPosition(Vector3(at.x, 0, at.z));
        go->transform()->SetRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
        const float minutes = rare ? engine::Random::Range(UnicornGainMinutesMin, UnicornGainMinutesMax)
                                   : engine::Random::Range(PigGainMinutesMin, PigGainMinutesMax);
        // The bonus is worth some minutes of the current unlocked income: 2.5 minutes at 100 per
        // minute gives 250. It is fixed at the spawn and does not follow later unlocks.
        animal->CashBonus = (HugeNumber(static_cast<double>(minutes)) * worlds->GetUnlockedGainPerMinute()).Rounded();
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Plop", false, 1, 1);
        // The name is copied out so that the delayed call needs nothing from the animal, which may
        // be gone 0.25 s later.
        const std::string scream = animal->AnimalScream;
        DeferredCalls::InvokeAfterRealtime(this, 0.25f, [scream] {
            if (FarmSoundManager* sound = FarmSoundManager::Instance())
                if (!scream.empty()) sound->PlayOnce(scream, false, 0.2f, 1, 4);
        });
        return true;
    }
    return false;
}

// Draws the next due time from now. With bounds of 60 and 120 s and a frequency of 2, the wait
// falls between 30 and 60 s.
void GameController::UpdateNextPigSpawn() {
    const float frequency = Frequency(AnimalSpawnCooldownFrequency);
    const float wait = engine::Random::Range(MinPigSpawnInterval / frequency, MaxPigSpawnInterval / frequency);
    _nextPigSpawn = DateTime::Now().AddSeconds(wait);
}

// ---- the fishing school ----

void GameController::UpdateFishingSpots() {
    // Two clocks must both have run out before the school moves: the cooldown since the last
    // fishing, measured in date and time from the save, and the pause since the last spot change,
    // measured in engine time. A cooldown of 600 s with a frequency of 2 ends after 300 s.
    auto save = GameSave();
    WorldController* worlds = WorldController::Instance();
    if (!save || !worlds) return;
    auto world = save->CurrentWorld();
    if (!world || !world->FishermanUnlock) return;
    const double cooldown = FishingCooldown / Frequency(FishingCooldownFrequency);
    if (DateTime::Now() <= save->LastFishingDT.AddSeconds(cooldown)) return;
    if (engine::Time::Now() <= _lastFishingSpotChangeTime + SecondsBetweenChangingSpots) return;
    SpawnNextFishingSpawn();
}

// Searches the unlocked bridge parcels for the usable spot nearest the player. It returns null
// when there is none, and on a tie the spot found first wins.
FishingSpot* GameController::FindClosestFishingSpot() const {
    WorldController* worlds = WorldController::Instance();
    PlayerController* player = Player.Get();
    if (!worlds || !player) return nullptr;
    const Vector3 at = player->transform()->Position();
    FishingSpot* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& p : worlds->Parcels) {
        Parcel* parcel = p.Get();
        if (!parcel || parcel->IsLocked || !parcel->IsBridge) continue;
        for (FishingSpot* spot : parcel->gameObject()->GetComponentsInChildren<FishingSpot>(true)) {
            if (!spot->BothEndsUnlocked() || spot->SpotSides == FishingSpot::SpotSide::None) continue;
            // Squared distances order the spots just as real ones do (3 and 4 compare as 9 and 16)
            // and spare the square root.
            const float d = (spot->transform()->Position() - at).SqrMagnitude();
            if (d < bestDistance) {
                bestDistance = d;
                best = spot;
            }
        }
    }
    return best;
}

void GameController::SpawnNextFishingSpawn() {
    FishingSpot* spot = FindClosestFishingSpot();
    // Leaving here does not touch the change time, so the next update searches again without
    // waiting.
    if (!spot) return;
    FishingSpot* last = _lastFishingSpot.Get();
    // When the nearest spot is still the same, its school stays as it is. Otherwise the old school
    // is removed, if its spot still exists.
    if (spot != last) {
        spot->SpawnSchool();
        if (last) last->DespawnSchool();
    }
    // The pause restarts even when the spot did not change, which limits the search through all
    // parcels to once per interval.
    _lastFishingSpotChangeTime = engine::Time::Now();
    _lastFishingSpot = spot;
}

// ---- console commands (developer builds) ----

void GameController::RegisterEventCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    const auto owner = GetInstanceID();
    engine::Ref<GameController> self(this);
    // Wraps an action so that it reaches the controller through a handle: a command typed after
    // the controller is gone does nothing.
    auto with = [self](auto action) {
        return [self, action](const Console::Args& args) {
            if (GameController* game = self.Get()) action(*game, args);
        };
    };
    // Only these three spellings mean true; anything else, such as "TRUE" or "yes", counts as
    // false.
    auto flag = [](const std::string& text) { return text == "true" || text == "True" || text == "1"; };
    Console::Register(owner, "StartRain", {}, with([](GameController& g, const Console::Args&) { g.StartRain(); }),
                      "rain over the player's section");
    Console::Register(owner, "GrowSection", {engine::ConsoleArg{"allTogether", "bool", {}}},
                      with([flag](GameController& g, const Console::Args& a) { g.GrowSection(flag(a[0])); }),
                      "ripens every crop of the player's section");
    Console::Register(owner, "CleanSection", {}, with([](GameController& g, const Console::Args&) { g.CleanSection(); }),
                      "puts every crop of the player's section back to seed");
    Console::Register(owner, "TestSpawnDiamond",
                      {engine::ConsoleArg{"amount", "int", {}}, engine::ConsoleArg{"toPiggyBank", "bool", {}}},
                      with([flag](GameController& g, const Console::Args& a) {
                          // atoi turns text that does not start with a number into 0 and reports
                          // no error.
                          g.TestSpawnDiamond(std::atoi(a[0].c_str()), flag(a[1]));
                      }),
                      "throws diamonds worth 1 around the player");
#endif
}
