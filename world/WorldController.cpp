/*
 * Keeps one world built under this controller and answers the farm's questions about it. LoadWorld
 * is the way in: it sets the index, builds the scene objects from the template, reopens the bought
 * parcels, then tells the game controller and the subscribers; AsyncChangeWorld tears the old
 * world down first and ends in the same call. Building copies the world's parcels, sections and
 * fields into lists that the later passes and queries walk, resolving each reference and skipping
 * those that are gone. Each frame the player's x decides which sections are awake. Crop levels are
 * cached and recounted when CropsLevelNeedRefresh is set.
 */
#include "world/WorldController.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <cmath>
#include <sstream>

#include "actors/AnimalController.h"
#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "monetisation/VornAdsManager.h"
#include "ui/MiniMapController.h"
#include "ui/PopupWorker.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/BorderCollider.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/ToolBox.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldSection.h"
#include "world/WorldValidator.h"

namespace {
const char* CropTypeName(CropType t) {
    switch (t) {
        case CropType::Field: return "Field";
        case CropType::Animal: return "Animal";
        case CropType::Tree: return "Tree";
        case CropType::Fish: return "Fish";
    }
    // Reached only by a value outside the four enumerators, which is then named like a field.
    return "Field";
}

// A missing crop is worth zero, so the sums that use this need no null check of their own.
HugeNumber PriceWithInflation(const std::shared_ptr<CropData>& crop) {
    return crop ? GameController::GetCropPriceWithInflation(crop) : HugeNumber(0);
}

// The player, through the game controller's scene reference.
PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

// The player's visual root (the player itself until its skin gives it one); none without a player.
const engine::Transform* PlayerVisual() {
    PlayerController* player = Player();
    if (!player) return nullptr;
    return player->VisualRoot ? player->VisualRoot.Get() : player->transform();
}

// Every unlocked parcel of every section that is still there, section by section.
template <class Fn>
void ForEachUnlockedParcel(const std::vector<engine::Ref<WorldSection>>& sections, Fn&& fn) {
    for (const auto& s : sections)
        if (WorldSection* section = s.Get())
            for (const auto& p : section->UnlockedParcels())
                if (Parcel* parcel = p.Get()) fn(*parcel);
}
}  // namespace

WorldController* WorldController::Instance() {
    // The controller found is kept in _instance, so LoadedWorld() sees it from then on, even
    // before its Awake has run.
    if (!_instance) _instance = engine::SceneManager::Instance().FindObjectOfType<WorldController>(true);
    return _instance;
}

void WorldController::Awake() {
    // The controller that woke last takes over as the instance.
    _instance = this;
    RegisterCommands();
}

void WorldController::OnDestroy() {
    engine::Console::Unregister(GetInstanceID());
    // Clears the pointer only if it is still this controller's, so destroying an old one leaves a
    // newer instance in place.
    if (_instance == this) _instance = nullptr;
}

World* WorldController::CurrentWorld() const { return _curWorld.Get(); }

int WorldController::EconomyInflation() const {
    World* w = CurrentWorld();
    return w ? w->EconomyInflation : 1;
}

bool WorldController::IsLastWorld() const {
    int last = static_cast<int>(WorldDescs.size()) - 1;
    // The travel list and the authorized level both limit the last world: with 5 worlds and a
    // MaxAuthorizedLevel of 3, last is min(4, 3) = 3. An empty list gives -1, which no valid index
    // equals.
    if (GameController* game = GameController::Instance()) last = std::min(last, game->MaxAuthorizedLevel);
    return CurrentWorldIndex == last;
}

// Floors rather than truncates, so the cells left of the origin stay distinct: half a parcel below
// zero gives -1, half a parcel above gives 0.
int WorldController::GetIndexComponent(float coordinate) {
    // Off-grid or non-finite positions clamp to the grid's far edges instead of overflowing.
    float cell = std::floor(coordinate / Parcel::Size);
    // Only NaN differs from itself. It has to be caught before the clamp, which would let it
    // through to a cast with no defined result.
    if (!(cell == cell)) return std::numeric_limits<int>::min();
    // 2147483520 is the largest float below 2^31. Clamping to 2147483647 would round up to 2^31 as
    // a float, which no longer fits an int.
    return static_cast<int>(std::clamp(cell, -2147483520.0f, 2147483520.0f));
}

Parcel* WorldController::GetParcelAtPosition(float x, float z) const {
    World* w = CurrentWorld();
    return w ? w->GetParcelAtPosition(x, z) : nullptr;
}

Parcel* WorldController::GetParcelAtIndex(int x, int y) const {
    World* w = CurrentWorld();
    return w ? w->GetParcelAtIndex(x, y) : nullptr;
}

int WorldController::GetSectionIndexForX(float x) const {
    World* w = CurrentWorld();
    return w ? w->GetSectionIndexForX(x) : 0;
}

WorldSection* WorldController::GetSectionForX(float x) const {
    World* w = CurrentWorld();
    return w ? w->GetSectionForX(x) : nullptr;
}

// ---- loading ----

void WorldController::LoadWorld(int index) {
    // Tested before the event is raised and the index changes, because Init uses CurrentWorldIndex
    // to subscript WorldDescs without a check.
    if (!IsWorldIndexValid(index)) {
        engine::Log::Warningf("LoadWorld: no world {} (the travel list has {})", index, WorldDescs.size());
        return;
    }
    GameController* game = GameController::Instance();
    if (!game) engine::Log::Error("The scene has no GameController: world " + std::to_string(index) + " loads without money, save or interface");
    // Raised while CurrentWorldIndex and the lists still describe the world being left.
    OnWorldLoadedBefore.Raise();
    CurrentWorldIndex = index;
    // Comes ahead of Init, which reads the save's current world record to decide which parcels to
    // reopen.
    if (auto save = GameController::GameSave()) save->GetWorldSave(index, true);
    // The new world's sections wake around the player from the first frame on.
    _currentSectionIndex = -1;
    Init();
    // Set after Init, so that a level asked for while the parcels were still being unlocked cannot
    // leave a partial count in the cache.
    CropsLevelNeedRefresh = true;
    // The game controller hears of the new world before the general subscribers do.
    if (game) game->OnWorldLoaded(CurrentWorld());
    OnWorldLoaded.Raise();
}

// The order matters: build, restore the locks, initialise the parcels, refresh what they show,
// catch up on elapsed time, then refresh the final section and the fence, which come last so that
// they meet the parcels in their restored state.
void WorldController::Init() {
    const engine::Json* tmpl = WorldDescs[static_cast<size_t>(CurrentWorldIndex)].Template();
    if (!tmpl) return;
    InitWithWorld(*tmpl);
    World* world = CurrentWorld();
    if (!world) return;
    auto save = GameController::GameSave();
    auto worldSave = save ? save->CurrentWorld() : nullptr;
    // The store channel "common" plays with every parcel open (the record is not changed).
    const bool common = VornAdsManager::IsCommonChannel();
    for (const auto& p : Parcels) {
        Parcel* parcel = p.Get();
        if (!parcel || !parcel->IsLocked) continue;
        if (common || (worldSave && worldSave->IsParcelUnlocked(parcel->Index()))) parcel->Unlock(true);
    }
    // A second pass, so that each parcel has its restored lock state before the first one is
    // initialised.
    for (const auto& p : Parcels)
        if (Parcel* parcel = p.Get()) parcel->Init(true);
    RefreshParcels();
    // During a barn trial the sections also run through the time since the last save: a world
    // saved 90 seconds ago gets FastForward(90) in each section.
    if (save && worldSave && save->IsBarnTrialActive()) {
        const float seconds = static_cast<float>((engine::DateTime::Now() - worldSave->LastSavedTime).TotalSeconds());
        for (const auto& s : Sections)
            if (WorldSection* section = s.Get()) section->FastForward(seconds);
    }
    if (SectionFinal* final = world->SectionFinal.Get()) final->RefreshEndSection();
    if (BorderCollider* fence = BorderCollider::Instance()) fence->Refresh();
    // Update does nothing until this is set, so no section is put to sleep or woken while the
    // first world is half built.
    WorldIsInitialized = true;
}

void WorldController::InitWithWorld(const engine::Json& worldTemplate) {
    const WorldDescription& desc = WorldDescs[static_cast<size_t>(CurrentWorldIndex)];
    // Two worlds on one grid would answer every query twice: a world still built goes first.
    if (World* old = _curWorld.Get()) {
        engine::Log::Warningf("World '{}' is loaded over '{}', which was still built", desc.ID, old->Name());
        // Immediate, unlike the Destroy in AsyncChangeWorld, because the new world is built on the
        // next statement with no frame end in between.
        engine::Object::DestroyImmediate(old->gameObject());
    }
    // The world becomes a child of this controller, and that is how AsyncChangeWorld finds it
    // again when it destroys the children.
    engine::GameObject* go = engine::SceneFile::Build(worldTemplate, transform(), desc.TemplatePath() + ".json");
    World* world = go ? go->GetComponent<World>() : nullptr;
    if (!world) {
        engine::Log::Errorf("World '{}': its template has no World at its root", desc.ID);
        if (go) engine::Object::Destroy(go);
        // With the reference and the lists emptied, Init sees no current world and stops, and the
        // queries answer as they do with no world loaded.
        _curWorld.Reset();
        Parcels.clear();
        Sections.clear();
        Fields.clear();
        return;
    }
    _curWorld = world;
    Parcels = world->Parcels;
    // The order is kept as the world has it, by LeftMostX, so an index from GetSectionIndexForX
    // can be compared with positions in this list.
    Sections = world->Sections;
    // While the sections hold only the world file's objects, their barns are found quickest.
    for (const auto& s : Sections)
        if (WorldSection* section = s.Get()) section->FindPlacedBarn();
    // Builds the grid lookup ahead of the AwakeInit calls below, so that a parcel asked for by
    // position from there can be found.
    world->Init();
    // Problems are only logged; the world goes on loading with them.
    for (const auto& problem : WorldValidator::Check(*world, &desc)) engine::Log::Errorf("World '{}': {}", desc.ID, problem);
    Fields.clear();
    for (const auto& p : Parcels) {
        Parcel* parcel = p.Get();
        if (!parcel) continue;
        // The parcel comes before its field. Fields gathers only those reached through a parcel,
        // locked or not.
        parcel->AwakeInit();
        if (::Field* field = parcel->Field.Get()) {
            field->AwakeInit();
            Fields.emplace_back(field);
        }
    }
}

void WorldController::ChangeWorld(int index) { StartCoroutine(AsyncChangeWorld(index)); }

engine::Routine WorldController::AsyncChangeWorld(int index) {
    // Refused before anything is torn down: the player stays in the world it has.
    if (!IsWorldIndexValid(index)) {
        engine::Log::Warningf("ChangeWorld: no world {} (the travel list has {})", index, WorldDescs.size());
        co_return;
    }
    // Coins and crops still flying to the counters belong to the world they came from.
    engine::Tweens::Complete(GameController::PickUpsInFlight());
    // Saves after the flying pickups are completed and before anything is destroyed, so the old
    // world is still whole when it is written.
    if (GameController* game = GameController::Instance()) game->SaveGame();
    if (PlayerController* player = Player()) {
        player->SaveBikeState();
        player->FreezePlayer(false);
    }
    // The children are copied out first, since destroying them while walking the transform's own
    // list could change that list underneath the loop.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : transform()->Children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::Object::Destroy(child);
    // Destroy takes effect at the end of the frame. Without this wait LoadWorld would still find
    // the old world built and take the replacement path in InitWithWorld.
    co_await engine::WaitForEndOfFrame();
    if (UIController* ui = UIController::Instance()) {
        if (::PopupWorker* popup = ui->PopupWorker.Get()) popup->Close();
        ui->ClearFieldsSigns();
    }
    if (ToolBox* tools = ToolBox::Instance()) tools->HideTools();
    if (MiniMapController* map = MiniMapController::Instance()) map->ClearMap();
    LoadWorld(index);
}

// ---- sections ----

void WorldController::Update() {
    // Travelling does not reset the flag here, so the second test is what stops the pass between
    // the old world's removal and the new one's building.
    if (!WorldIsInitialized || !CurrentWorld()) return;
    if (const engine::Transform* visual = PlayerVisual()) UpdateSectionsFor(visual->Position().x);
}

// Does its work only when the player crosses into another section. The -1 set by LoadWorld matches
// no section, which forces the first pass after a load.
void WorldController::UpdateSectionsFor(float playerX) {
    const int index = GetSectionIndexForX(playerX);
    if (index == _currentSectionIndex) return;
    _currentSectionIndex = index;
    // The player's section and its direct neighbours are awake: at index 3 these are 2, 3 and 4,
    // at index 0 only 0 and 1. The cast to int keeps the difference signed.
    for (size_t i = 0; i < Sections.size(); ++i)
        if (WorldSection* s = Sections[i].Get()) s->SetAwake(std::abs(static_cast<int>(i) - index) < 2);
}

void WorldController::OnApplicationPause(bool paused) {
    const engine::DateTime now = engine::DateTime::Now();
    if (paused) {
        _pauseTime = now;
        return;
    }
    // _pauseTime is MaxValue when no pause is pending, so a resume without a pause stops here. So
    // does a clock that was set back during the pause, which would give a negative span.
    if (!(now > _pauseTime) || !GameManagerBase::IsGameInitialized()) return;
    const engine::TimeSpan span = now - _pauseTime;
    for (const auto& s : Sections) {
        WorldSection* section = s.Get();
        if (!section) continue;
        section->FastForward(static_cast<float>(span.TotalSeconds()));
        // The pause has just been credited, so a sleeping section's stamp moves on by the same
        // span, or a catch-up measured from it would count the pause twice. Asleep since 10:00 and
        // paused from 10:05 to 10:15, it gets 600 seconds now and a stamp of 10:10; waking at
        // 10:20 leaves the 10 minutes spent outside the pause.
        if (!section->IsAwake()) section->SetLastAwakeTime(section->LastAwakeTime() + span);
    }
    // Back to the no-pause value, so a second resume in a row credits nothing.
    _pauseTime = engine::DateTime::MaxValue();
}

// ---- crop levels ----

void WorldController::RecountCropLevels() {
    _cropsLevel.clear();
    _fishLevel = 0;
    ForEachUnlockedParcel(Sections, [this](Parcel& parcel) {
        std::shared_ptr<CropData> crop;
        if (::Field* f = parcel.Field.Get()) crop = f->Crop;
        else if (AnimalController* a = parcel.Animal.Get()) crop = a->Loot;
        else if (::Tree* t = parcel.Tree.Get()) crop = t->Data;
        else if (parcel.IsBridge) ++_fishLevel;
        // The key is the crop's address, so parcels add up only when they share the same CropData
        // object. A crop seen for the first time starts from zero.
        if (crop) ++_cropsLevel[crop.get()];
    });
    CropsLevelNeedRefresh = false;
    _levelsCounted = true;
}

const CropLevelMap& WorldController::CropLevels() {
    // _levelsCounted forces the first count even if CropsLevelNeedRefresh, which is public, was
    // cleared beforehand.
    if (CropsLevelNeedRefresh || !_levelsCounted) RecountCropLevels();
    return _cropsLevel;
}

int WorldController::GetCropLevel(const CropData& crop) {
    // Called before the fish branch on purpose: the recount it may trigger also renews _fishLevel.
    const CropLevelMap& levels = CropLevels();
    if (crop.CropType == CropType::Fish) return _fishLevel;
    auto it = levels.find(&crop);
    return it == levels.end() ? 0 : it->second;
}

// ---- gains and fullness ----

HugeNumber WorldController::GetUnlockedGainPerMinute() {
    HugeNumber total(0);
    ForEachUnlockedParcel(Sections, [&total](Parcel& parcel) {
        // A parcel still marked locked adds nothing, even if its section lists it as unlocked.
        if (!parcel.IsLocked) total += parcel.GetAverageGainPerMinuteWithInflation();
    });
    return total;
}

// Values what is waiting to be collected now, at inflated prices, rather than a rate over time.
// The three tests are independent, so one parcel can add its animal's loot, its barn's stock and
// its tree's fruit together.
HugeNumber WorldController::GetOfflineGain() {
    HugeNumber total(0);
    ForEachUnlockedParcel(Sections, [&total](Parcel& parcel) {
        if (AnimalController* a = parcel.Animal.Get(); a && a->Loot && a->ReadyToCollect())
            total += PriceWithInflation(a->Loot) * HugeNumber(a->Loot->DropAmount.GetAverage());
        if (::Barn* b = parcel.Barn.Get())
            for (const auto& [crop, count] : b->PurseDico()) total += PriceWithInflation(crop) * HugeNumber(count);
        // The fill ratio stands for the share of fruit present: a tree with 8 fruits at 0.5 adds
        // the price of 4.
        if (::Tree* t = parcel.Tree.Get(); t && t->IsShakeable())
            total += PriceWithInflation(t->Data) * HugeNumber(t->Fillratio() * static_cast<float>(t->Fruits.size()));
    });
    return total;
}

float WorldController::GetBarnsFullnessRatio() {
    float sum = 0;
    int count = 0;
    for (const auto& s : Sections)
        if (WorldSection* section = s.Get())
            if (Barn* barn = section->SectionBarn()) {
                const float r = barn->GetActualFullnessRatio();
                // A negative ratio takes the barn out of both the sum and the count. Ratios of
                // 0.5, -1 and 1 average to 1.5 / 2 = 0.75.
                if (r < 0) continue;
                sum += r;
                ++count;
            }
    return count == 0 ? 0.0f : std::clamp(sum / static_cast<float>(count), 0.0f, 1.0f);
}

// The plain mean over trees on unlocked parcels, each weighing the same however many fruits it
// bears; 0 when there are none.
float WorldController::GetTreeFulnessRatio() {
    float sum = 0;
    int count = 0;
    ForEachUnlockedParcel(Sections, [&](Parcel& parcel) {
        if (::Tree* t = parcel.Tree.Get()) {
            sum += t->Fillratio();
            ++count;
        }
    });
    return count == 0 ? 0.0f : sum / static_cast<float>(count);
}

// The share of animals ready to collect, so 1 ready out of 4 gives 0.25. Animals without loot are
// left out of both numbers.
float WorldController::GetAnimalFulnessRatio() {
    int ready = 0;
    int count = 0;
    ForEachUnlockedParcel(Sections, [&](Parcel& parcel) {
        if (AnimalController* a = parcel.Animal.Get(); a && a->Loot) {
            ++count;
            if (a->ReadyToCollect()) ++ready;
        }
    });
    return count == 0 ? 0.0f : static_cast<float>(ready) / static_cast<float>(count);
}

// Looks only at the section the player stands in. One unlocked field that has cells and is in a
// state other than Harvest is enough for true.
bool WorldController::CanFieldsGrow() {
    PlayerController* player = Player();
    if (!player) return false;
    WorldSection* section = GetSectionForX(player->transform()->Position().x);
    if (!section) return false;
    for (const auto& p : section->UnlockedParcels())
        if (Parcel* parcel = p.Get())
            if (::Field* f = parcel->Field.Get(); f && !f->FieldCells.empty() && f->FieldState() != ::Field::State::Harvest)
                return true;
    return false;
}

void WorldController::ToggleBigBarns(bool big) {
    for (const auto& s : Sections)
        if (WorldSection* section = s.Get())
            if (Barn* barn = section->SectionBarn()) barn->SetBigBarn(big);
}

void WorldController::RefreshParcels() {
    for (const auto& p : Parcels)
        if (Parcel* parcel = p.Get()) parcel->RefreshSouldShowParcel();
}

void WorldController::RefreshFieldSigns() {
    for (const auto& f : Fields)
        if (::Field* field = f.Get()) field->HideFieldSign();
}

// ---- developer commands ----

void WorldController::GrowAllFields() {
    // Fields is not filtered by lock state, so fields on locked parcels are completed too.
    for (const auto& f : Fields)
        if (::Field* field = f.Get()) field->CompleteState(::Field::State::Water, true);
}

void WorldController::UnlockAll() {
    for (const auto& p : Parcels)
        if (Parcel* parcel = p.Get()) parcel->Unlock(false);
    // Saves once after the whole loop; UnlockSections makes no such call itself.
    if (GameController* game = GameController::Instance()) game->SaveGame();
}

// Matches on each parcel's own SectionIndex. A null or empty list, or an index no parcel has,
// unlocks nothing.
void WorldController::UnlockSections(const std::vector<int>* indexes) {
    if (!indexes) return;
    for (const auto& p : Parcels)
        if (Parcel* parcel = p.Get())
            if (std::find(indexes->begin(), indexes->end(), parcel->SectionIndex) != indexes->end()) parcel->Unlock(false);
}

void WorldController::UnlockSectionsFromTo(int from, int to) {
    // Both ends are included: from 2 to 4 makes three passes, and from 4 to 2 makes none.
    for (int i = from; i <= to; ++i) {
        std::vector<int> one{i};
        UnlockSections(&one);
    }
}

// Unlike GetUnlockedGainPerMinute, this covers locked parcels as well and leaves inflation out.
// Each line holds crop name, type and gain separated by tabs.
std::string WorldController::LogResourceParcelGainPerMinute() {
    std::string text;
    for (const auto& p : Parcels) {
        Parcel* parcel = p.Get();
        if (!parcel) continue;
        std::shared_ptr<CropData> crop;
        if (AnimalController* a = parcel->Animal.Get()) crop = a->Loot;
        else if (::Tree* t = parcel->Tree.Get()) crop = t->Data;
        else if (::Field* f = parcel->Field.Get()) crop = f->Crop;
        else continue;
        if (!crop) continue;
        text += "\n" + crop->cropName + "\t" + CropTypeName(crop->CropType) + "\t" +
                parcel->GetAverageGainPerMinute().ToString();
    }
    engine::Log::Info(text);
    return text;
}

void WorldController::RegisterCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    using engine::ConsoleArg;
    // The same id is passed to Unregister in OnDestroy, which is how these commands are removed
    // with their controller.
    const auto owner = GetInstanceID();
    engine::Ref<WorldController> self(this);
    // Wraps an action so that it looks the controller up when the command runs and does nothing if
    // it is gone.
    auto with = [self](auto action) {
        return [self, action](const Console::Args& args) {
            if (WorldController* wc = self.Get()) action(*wc, args);
        };
    };
    auto toInt = [](const std::string& s, int& out) {
        try {
            size_t used = 0;
            out = std::stoi(s, &used);
            // The whole text must be a number: "12" passes, while "12a" stops after 2 of 3
            // characters and fails. Text with no number, or one too large for an int, throws and
            // is caught below.
            return used == s.size();
        } catch (...) {
            return false;
        }
    };
    Console::Register(owner, "ChangeWorld", {ConsoleArg{"index", "int", {}}},
                      with([toInt](WorldController& wc, const Console::Args& a) {
                          int i = 0;
                          if (toInt(a[0], i)) wc.ChangeWorld(i);
                      }),
                      "travels to a world");
    Console::Register(owner, "GrowAllFields", {}, with([](WorldController& wc, const Console::Args&) { wc.GrowAllFields(); }),
                      "every field completes its watering");
    Console::Register(owner, "UnlockAll", {}, with([](WorldController& wc, const Console::Args&) { wc.UnlockAll(); }),
                      "unlocks every parcel");
    Console::Register(owner, "UnlockSections", {ConsoleArg{"indexes", "string", {}}},
                      with([toInt](WorldController& wc, const Console::Args& a) {
                          std::vector<int> list;
                          std::stringstream in(a[0]);
                          std::string item;
                          while (std::getline(in, item, ','))
                              if (int i = 0; toInt(item, i)) list.push_back(i);
                          wc.UnlockSections(&list);
                      }),
                      "unlocks the parcels of the sections listed, as 1,2,3");
    Console::Register(owner, "UnlockSectionsFromTo", {ConsoleArg{"from", "int", {}}, ConsoleArg{"to", "int", {}}},
                      with([toInt](WorldController& wc, const Console::Args& a) {
                          int from = 0, to = 0;
                          if (toInt(a[0], from) && toInt(a[1], to)) wc.UnlockSectionsFromTo(from, to);
                      }),
                      "unlocks the parcels of the sections from one index to another");
    Console::Register(owner, "LogResourceParcelGainPerMinute", {},
                      with([](WorldController& wc, const Console::Args&) { wc.LogResourceParcelGainPerMinute(); }),
                      "logs each producing parcel's gain per minute");
#endif
}
