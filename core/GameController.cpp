/*
 * Runs the farm's session: it reads the save, starts the other systems in a fixed order, hands a
 * loaded world to the player, camera and interface, and writes the save back. OnInitialized goes
 * from the record to the world, the tutorial, the pools, the player and pets, the sound and the
 * interface, and raises isInitialized at its end. Update then counts play time and serves wanted
 * saves. OnWorldLoaded scales a world's prices before the parcel figures are refreshed. The other
 * systems are looked up when needed and may be absent, so the steps test for them and carry on.
 */
#include "core/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "actors/Merchand.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/LegacySave.h"
#include "core/Saturating.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "ui/MiniMapController.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/SpriteDrop.h"
#include "world/SuperFarmerManager.h"
#include "world/ToolBox.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::DateTime;
using engine::Log;

namespace {

// Looked up anew at each call and possibly null, so callers test the result before they use it.
UIController* UI() { return UIController::Instance(); }

// Every parcel in a section's object tree, inactive ones included. A parcel holds no parcel, so
// its own tree (fields and their cells) is not searched.
std::vector<Parcel*> ParcelsUnder(engine::Transform* root) {
    std::vector<Parcel*> parcels;
    // The lambda receives itself as `self`, because a lambda held in an `auto` variable cannot
    // name itself to recurse.
    auto visit = [&parcels](auto&& self, engine::Transform* t) -> void {
        if (Parcel* parcel = t->gameObject()->GetComponent<Parcel>()) {
            parcels.push_back(parcel);
            return;
        }
        for (engine::Transform* child : t->Children()) self(self, child);
    };
    // The walk begins at the children, so a parcel on the root object itself would not be listed.
    // The result is in depth-first order.
    for (engine::Transform* child : root->Children()) visit(visit, child);
    return parcels;
}

// Pieces of a table text: split at ",", ";" and " ", empty pieces dropped.
std::optional<std::vector<int>> ParseTable(std::string_view text, bool& failed) {
    // `failed` is only ever set here, so the caller clears it beforehand. It tells the two empty
    // results apart: with it set a piece was unreadable, without it the text held no numbers. "10,
    // 20;30" gives 10, 20 and 30.
    std::vector<int> out;
    size_t start = 0;
    // A start equal to the size is still allowed: a text that ends in a separator makes one more
    // round with an empty piece, after which start is size + 1 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of(",; ", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            int value = 0;
            const char* first = piece.data();
            if (*first == '+') ++first;  // a leading plus is a decimal sign too
            auto [ptr, ec] = std::from_chars(first, piece.data() + piece.size(), value);
            // The number must use up the whole piece, so "12x", a lone "+" and a value too large
            // for int all fail. One bad piece rejects the whole text.
            if (ec != std::errc() || ptr != piece.data() + piece.size() || first == piece.data() + piece.size()) {
                failed = true;
                return std::nullopt;
            }
            out.push_back(value);
        }
        start = end + 1;
    }
    if (out.empty()) return std::nullopt;
    return out;
}

#ifdef PF_DEV_TOOLS
// Anything else, "TRUE" and "yes" included, reads as false without an error.
bool ParseBool(const std::string& text) { return text == "true" || text == "True" || text == "1"; }

// The whole text must be a number that fits long long, and unlike in ParseTable a leading plus is
// refused. `out` may already hold the 12 of "12x" when this returns false, so use it only after
// true.
bool ParseInt(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}
#endif

}  // namespace

GameController::GameController() = default;

GameController::~GameController() {
    // Only the registered controller clears the pointer: when a newer one has already taken over,
    // the older one's end must not unregister it. OnDestroy makes the same check.
    if (_instance == this) _instance = nullptr;
}

// ---- waking, the frame and the application's calls ----

void GameController::Awake() {
    GameManager<FarmSave>::Awake();
    _instance = this;
    RegisterCommands();
    if (MiniMapController* map = Minimap.Get()) map->gameObject()->SetActive(true);
    SetFieldOfView();
    if (engine::GameObject* diorama = Diorama.Get()) diorama->SetActive(false);
    if (engine::GameObject* gacha = GachaDiorama.Get()) gacha->SetActive(false);
}

// The commands are registered under this object's ID, which is why the ID alone is enough to
// remove them.
void GameController::OnDisable() { engine::Console::Unregister(GetInstanceID()); }

void GameController::OnDestroy() {
    GameManager<FarmSave>::OnDestroy();
    if (_instance == this) _instance = nullptr;
}

void GameController::Update() {
    if (!IsGameInitialized()) return;
    AccumulatePlayTime(engine::Time::DeltaTime());
    UpdateFishingSpots();
    // A wanted save waits until SaveCoalesceSeconds have passed since the last one, so a burst of
    // requests ends in one write. The clock is unscaled, so a game slowed or stopped by its time
    // scale still saves.
    if (_saveWanted && engine::Time::UnscaledTimeDouble() - _lastSaveRealtime >= SaveCoalesceSeconds) SaveGame();
}

void GameController::AccumulatePlayTime(float seconds) {
    auto save = GameSave();
    if (!save) return;
    // A reloaded record, or a play time changed by someone else, starts the count afresh.
    if (save != _playTimeRecord.lock() || save->PlayTime != _playTimeWritten) {
        _playTimeRecord = save;
        _playTime = save->PlayTime;
    }
    // The sum is kept in _playTime and only narrowed for the record. Added straight to a float,
    // short frames would vanish in a long play time: at 524288 seconds neighbouring floats are
    // 0.0625 apart, so a frame of 0.0167 would round away.
    _playTime += seconds;
    save->PlayTime = static_cast<float>(_playTime);
    // Remembers the narrowed value, not the running sum, so that the exact comparison above holds
    // on the next frame unless the record was changed elsewhere.
    _playTimeWritten = save->PlayTime;
}

void GameController::OnApplicationPause(bool paused) {
    GameManager<FarmSave>::OnApplicationPause(paused);
    // Both directions reach the base class, but only a return to the game goes on to the pigs and
    // the recap.
    if (paused) return;
    UpdateNextPigSpawn();
    TryShowRecapPopUp();
}

void GameController::OnApplicationQuit() {
    auto save = GameSave();
    if (!save) return;
    // Pick-ups still on their way to the counters are the player's: they go into this save.
    SettlePickUpsInFlight();
    // OnInitialized stamped LastSessionEndDT with this session's start, so the difference is the
    // session's length in seconds. It has to be reported before the field takes the real end time,
    // from which the next start measures the time away.
    const DateTime now = DateTime::Now();
    ReportDesignEvent("Session:" + std::to_string(save->SessionsPlayed) + ":Played",
                      static_cast<float>((now - save->LastSessionEndDT).TotalSeconds()));
    save->LastSessionEndDT = now;
    SaveGame();
}

// A round that completes nothing ends the work early. The limit of four keeps a chain of payments
// that goes on starting new ones from holding up the quit.
void GameController::SettlePickUpsInFlight() {
    // A payment can set off another one: a few rounds settle them all.
    for (int round = 0; round < 4; ++round)
        if (engine::Tweens::Complete(PickUpsInFlight()) == 0) return;
}

// Hides the buttons and freezes the player until OnPopUpRatingClose undoes both. The two halves
// are independent, so a missing interface still leaves the player frozen.
void GameController::OnPopUpRatingOpen() {
    if (UIController* ui = UI())
        if (engine::GameObject* buttons = ui->ButtonRoot.Get()) buttons->SetActive(false);
    if (PlayerController* player = Player.Get()) player->FreezePlayer(false);
}

void GameController::OnPopUpRatingClose() {
    if (UIController* ui = UI())
        if (engine::GameObject* buttons = ui->ButtonRoot.Get()) buttons->SetActive(true);
    if (PlayerController* player = Player.Get()) player->UnFreeze();
}

void GameController::OnPopUpNotifsOpen() { OnPopUpRatingOpen(); }
void GameController::OnPopUpNotifsClosed() { OnPopUpRatingClose(); }

// Without a controller or a player the answer is false, while a missing minimap merely counts as
// closed.
bool GameController::IsInNormalGameplay() {
    GameController* game = _instance;
    if (!game) return false;
    PlayerController* player = game->Player.Get();
    if (!player || player->IsFreeze || game->IsInMiniGame) return false;
    MiniMapController* map = game->Minimap.Get();
    return !(map && map->IsActive());
}

// With no tutorial in the scene the tutorial counts as over, so the answer is true.
bool GameController::ShouldMonetize() {
    TutoManager* tutorial = TutoManager::Instance();
    return !(tutorial && tutorial->IsInTutorial());
}

// ---- loading and saving ----

void GameController::LoadSave() {
    // The conversion works from the file, so it has to come before the base class reads that file.
    LegacySave::ConvertIfNeeded(SaveFile);
    GameManager<FarmSave>::LoadSave();
}

void GameController::SaveGame() {
    // Sections that are not awake are first brought forward over their time away, so that their
    // state agrees with the LastSavedTime stamped afterwards. Until the world is initialized both
    // steps are skipped, yet the save is still written.
    if (Save && WorldController::WorldIsInitialized) {
        if (WorldController* worlds = WorldController::Instance())
            if (World* world = worlds->CurrentWorld())
                for (const auto& s : world->Sections)
                    if (WorldSection* section = s.Get(); section && !section->IsAwake()) section->FastForwardAwayTime();
        if (auto current = Save->GameSave->CurrentWorld()) current->LastSavedTime = DateTime::Now();
    }
    // Whatever was credited so far goes into this save.
    _saveWanted = false;
    // A save asked for directly also restarts the wait that Update measures and answers a pending
    // request, so no second write follows at once.
    _lastSaveRealtime = engine::Time::UnscaledTimeDouble();
    GameManager<FarmSave>::SaveGame();
}

// ---- start-up ----

void GameController::OnInitialized() {
    GameManager<FarmSave>::OnInitialized();
    engine::Application::SetTargetFrameRate(60);
    // The save was read a moment ago and nothing has touched it since: an unchanged file that
    // read without a warning keeps its record.
    LegacySave::ConvertIfNeeded(SaveFile);
    ReadSaveFile(true);
    auto save = Save->GameSave;
    CheckScene();
    // The leading :: reaches the type, because inside this class the plain name means the member
    // being assigned.
    SuperFarmerManager = std::make_shared<::SuperFarmerManager>(SuperFarmerDurations);

    // The newest world record decides where to start: three records give index 2, none gives 0,
    // and MaxAuthorizedLevel caps the result.
    int world = std::min(std::max(0, static_cast<int>(save->WorldSaves.size()) - 1), MaxAuthorizedLevel);
    if (WorldController* worlds = WorldController::Instance()) {
        // A save from a longer travel list starts in the last world this one has.
        const int last = static_cast<int>(worlds->WorldDescs.size()) - 1;
        // With three worlds in the list `last` is 2, so a save that reached index 4 starts in 2.
        // An empty list makes `last` -1, and the second test keeps that from being used as an
        // index.
        if (world > last && last >= 0) {
            Log::Warningf("The save reached world {}, beyond the {} worlds of the travel list: starting in the last one",
                          world, worlds->WorldDescs.size());
            world = last;
        }
        worlds->LoadWorld(world);
    }

    if (MiniMapController* map = Minimap.Get()) map->Init();
    if (TutoManager* tutorial = TutoManager::Instance()) {
        if (!save->TutoFinished) tutorial->Init();
        tutorial->ShowTutoHand(TutoManager::TutoState::Infinity);
        tutorial->RefreshBtns();
    }

    // Must run before LastSessionEndDT is stamped again and the count is raised further down. The
    // first launch thus reports GameLaunched, and the second reports Session:1:Started with the
    // seconds since the first one ended.
    if (save->SessionsPlayed > 0)
        ReportDesignEvent("Session:" + std::to_string(save->SessionsPlayed) + ":Started",
                          static_cast<float>((DateTime::Now() - save->LastSessionEndDT).TotalSeconds()));
    else
        ReportDesignEvent("GameLaunched", 0);

    // Appended directly: unlocking would also dress the player as the worker.
    if (save->UnlockedSkins.empty()) {
        save->UnlockedSkins.push_back("BasePlayer");
        save->UnlockedSkins.push_back("BaseWorker");
    }
    // Cleared before the compensation saves, so a run stopped right after it cannot pay twice.
    const bool compensate = save->NeverCompensated && save->PlayTime > CompensationPlayTimeNeeded;
    // Cleared for players below the needed play time too, so the question is settled at this
    // start: someone who passes the threshold later is not paid.
    save->NeverCompensated = false;
    if (compensate) CompensateHCForOldPlayers();
    // From here on the field holds the start of the running session, although its name speaks of
    // an end; OnApplicationQuit measures from it.
    save->LastSessionEndDT = DateTime::Now();
    save->SessionsPlayed = SaturatingAdd(save->SessionsPlayed, 1);

    engine::Tweens::SetCapacity(500, 500);
    MakePools();
    if (PlayerController* player = Player.Get()) player->Init();
    // Running rentals first, forced; then the saved pets when pets are shown.
    if (save->IsAnimalTrialActive("Cat")) SetPet1("Cat", true);
    if (save->IsAnimalTrialActive("Dog")) SetPet2("Dog", true);
    if (save->SeePets) {
        SetPet1(save->Pet1, false);
        SetPet2(save->Pet2, false);
        SetPet3(save->Pet3, false);
        SetFlyingPet(save->FlyingPet);
    }
    CheckSettingsValue();
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Init();
    UIController* ui = UI();
    // With ShowButtonInTuto set, the interface is told that the tutorial has ended even when the
    // save says otherwise.
    if (ShowButtonInTuto && ui) ui->OnTutoEnded();
    ApplyAboveWaterLook();
    if (ui) ui->OnInitialized();
    RefreshAdptativeMonetizationValue();
    RefreshAdptativeMonetizationIntensity();
    // Raised last, when the record, world, pools, player and interface have had their turn.
    // Restart lowers it again.
    isInitialized = true;
}

// Only reports: each absent object gets its own error line and nothing is stopped. It runs before
// the world is loaded, so these lines come ahead of any trouble the absence causes later.
void GameController::CheckScene() {
    auto missing = [](const char* what) { Log::Errorf("The scene has no {}: the game goes on without it", what); };
    if (!WorldController::Instance()) missing("WorldController");
    if (!UIController::Instance()) missing("UIController");
    if (!Player) missing("PlayerController (GameController.Player)");
    if (!Minimap) missing("MiniMapController (GameController.Minimap)");
    if (!TutoManager::Instance()) missing("TutoManager");
    if (!CameraRig::Instance()) missing("CameraRig");
    if (!SkinManager::instance()) missing("SkinManager");
    if (!SkinsLoader::Instance()) missing("SkinsLoader");
    if (!ToolBox::Instance()) missing("ToolBox");
}

void GameController::MakePools() {
    // The create callback reaches the controller through this reference rather than `this`, so a
    // call after the controller is gone yields an empty item instead of using a dead object.
    engine::Ref<GameController> self(this);
    if (!SrpiteDropPrefab.IsSet()) Log::Warning("SrpiteDropPrefab is not set: the sprite-drop pool stays empty");
    SpriteDropsPool = std::make_unique<Pool<engine::Ref<SpriteDrop>>>(
        [self]() -> engine::Ref<SpriteDrop> {
            GameController* game = self.Get();
            if (!game || !game->SrpiteDropPrefab.IsSet()) return {};
            engine::GameObject* item = game->SrpiteDropPrefab.Instantiate(game->transform());
            SpriteDrop* drop = item ? item->GetComponent<SpriteDrop>() : nullptr;
            if (!drop) {
                Log::Errorf("SrpiteDropPrefab '{}' has no SpriteDrop", game->SrpiteDropPrefab.name);
                // The clone already stands in the scene under the controller, so it has to be
                // destroyed when it cannot serve as a drop.
                if (item) engine::Object::Destroy(item);
                return {};
            }
            // New drops wait hidden; the second callback shows a drop when it is taken and the
            // third hides it again.
            item->SetActive(false);
            return drop;
        },
        [](engine::Ref<SpriteDrop> drop) {
            if (SpriteDrop* d = drop.Get()) {
                d->gameObject()->SetActive(true);
                // A reused drop may still have the scale its last use left on it.
                d->transform()->SetLocalScale(engine::Vector3::One());
            }
        },
        [](engine::Ref<SpriteDrop> drop) {
            if (SpriteDrop* d = drop.Get()) d->gameObject()->SetActive(false);
        },
        50, "SpriteDrop", 2147483647);

    GainPool = std::make_unique<Pool<engine::Ref<engine::GameObject>>>(
        []() -> engine::Ref<engine::GameObject> {
            UIController* ui = UI();
            // The interface is looked up at each creation, not once for the pool, so it may appear
            // after the pool was made. Until then the items are empty, which the other two
            // callbacks tolerate.
            if (!ui || !ui->MarchandGainPrefab.IsSet()) return {};
            engine::GameObject* item = ui->MarchandGainPrefab.Instantiate(ui->SpritesRoot.Get());
            if (item) item->SetActive(false);
            return item;
        },
        [](engine::Ref<engine::GameObject> item) {
            if (engine::GameObject* go = item.Get()) go->SetActive(true);
        },
        [](engine::Ref<engine::GameObject> item) {
            if (engine::GameObject* go = item.Get()) go->SetActive(false);
        },
        10, "GainPoppingText", 2147483647);
}

void GameController::ApplyAboveWaterLook() {
    for (auto& material : Mats) {
        // Empty slots in the material list are skipped.
        if (!material) continue;
        material->SetColor("_ClearColor", ClearColorAboveWater);
        material->SetFloat("_FoamLine", FoamLineAboveWater);
        material->SetFloat("_FoamEnd", DeapthEndAboveWater);
    }
}

float GameController::ComputeFOV(int screenWidth, int screenHeight) {
    // A screen without a size gets the base angle, which also keeps the division below from a zero
    // width.
    if (screenWidth <= 0 || screenHeight <= 0) return 60.0f;
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    // Portrait screens up to 16:9 get 60 degrees, and taller ones widen in a straight line. 1080
    // by 1920 gives 60; 1080 by 2340 has a ratio of 2.1667, which makes the fraction 1 and the
    // angle 73.125. There is no upper limit: 1080 by 2400 gives about 75.
    return 60.0f + 13.125f * std::max(0.0f, (ratio - 1.7777778f) / 0.38888896f);
}

void GameController::SetFieldOfView() {
    if (engine::Camera* camera = GameCamera.Get())
        camera->FieldOfView = ComputeFOV(engine::Screen::Width(), engine::Screen::Height());
}

void GameController::ReportDesignEvent(const std::string& eventName, float value) {
    AnalyticsManager::TrackDesignEvent(eventName, value);
}

// ---- world hand-over ----

void GameController::OnWorldLoaded(World* world) {
    auto save = GameSave();
    WorldController* worlds = WorldController::Instance();
    UIController* ui = UI();
    PlayerController* player = Player.Get();

    RevokeKaeporaGaebora(true);
    // The last world's spot went with it: the next move spawns a school afresh.
    CleanLastFishingSpot();
    // Comes ahead of the parcel refreshes below, so that they work on the scaled prices.
    if (world) ApplyEconomyModifiers(world);
    else Log::Warning("The world hand-over got no world");
    if (worlds && save) worlds->ToggleBigBarns(save->IsBarnTrialActive());
    // The inventory and its display are emptied separately, and both before the refresh, so
    // nothing from the previous world stays on show.
    Inventory.Clear();
    if (ui) ui->ClearInventory();
    RefreshInventoryAndBalance();
    if (ui) {
        ui->RefreshCoin(_currencyAmount);
        ui->RefreshHC();
    }
    RefreshParcelCount();
    ClearUnlocakbleParcelList();
    RefreshCheapestParcel();
    if (player && world) player->transform()->SetPositionAndRotation(world->PlayerStartPos, engine::Quaternion::Identity());
    if (player)
        if (engine::GameObject* dot = player->MiniMapDot.Get()) dot->SetActive(true);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->SetSoundBackToNormal();

    CameraRig* rig = CameraRig::Instance();
    if (rig) {
        rig->Init(player ? player->transform() : nullptr);
        rig->transform()->SetEulerAngles(engine::Vector3::Zero());
        rig->transform()->SetLocalScale(engine::Vector3::One());
        rig->SetCameraPreset(GamePreset, 0, engine::Ease::OutQuad, true);
    }
    // Frozen while the camera is being placed. An ordinary load and a repeated journey unfreeze
    // further down; the first journey makes no such call here and leaves the player to
    // StartFirstArrival.
    if (player) player->FreezePlayer(false);

    if (TweenCameraWhenLoaded) {
        // Reached by travel: the camera flies in from afar.
        TweenCameraWhenLoaded = false;
        // Cleared at once, so the next load flies in only if the flag is raised again.
        if (rig) {
            // The order makes the flight: the preset is applied with no duration, the distance
            // then jumps to 40, and the last call eases back to the preset over 2 seconds. Without
            // the jump there would be no way to travel.
            rig->SetCameraPreset(GamePreset, 0, engine::Ease::OutQuad, true);
            rig->SetDistance(40, 0, engine::Ease::Linear, true);
            rig->SetCameraPreset(GamePreset, 2, engine::Ease::InOutQuad, true);
        }
        if (save && save->EverTraveled) {
            if (player) player->UnFreeze();
        } else {
            // Marked before the delayed call, so a further journey within that half second already
            // counts as a repeated one.
            if (save) save->EverTraveled = true;
            DeferredCalls::InvokeAfterRealtime(this, 0.5f, [this] { StartFirstArrival(); });
        }
    } else if (player) {
        player->UnFreeze();
    }

    TryShowRecapPopUp();
    if (player) player->SetBikeState(player->GetBikePreviousState());
    // The crop names offered by GetCrop are the new world's.
    RegisterCommands();
}

// One negative entry in either table rejects both, so a new gain table is never paired with an old
// cost table. The values are percentages for the next ApplyEconomyModifiers; a world already
// scaled is not touched. Empty tables are accepted and mean no change.
void GameController::SetEconomyGainModifierValues(std::vector<int> gains, std::vector<int> costs) {
    auto negative = [](const std::vector<int>& t) { return std::any_of(t.begin(), t.end(), [](int v) { return v < 0; }); };
    if (negative(gains) || negative(costs)) {
        Log::Warning("Economy modifiers must not be negative; the tables stay as they were");
        return;
    }
    _economyGainModifierValues = std::move(gains);
    _economyCostModifierValues = std::move(costs);
}

bool GameController::SetEconomyGainModifierValues(std::string_view gains, std::string_view costs) {
    bool failed = false;
    auto gainTable = ParseTable(gains, failed);
    // After a failure in the gains the costs are not read, since nothing will be stored anyway.
    auto costTable = failed ? std::nullopt : ParseTable(costs, failed);
    if (failed) {
        Log::Warningf("Economy modifiers '{}' / '{}' are not whole numbers; the tables stay as they were", gains, costs);
        return false;
    }
    // A text without numbers becomes an empty table, which leaves its prices unscaled. Signs are
    // checked by the other overload.
    SetEconomyGainModifierValues(gainTable.value_or(std::vector<int>{}), costTable.value_or(std::vector<int>{}));
    return true;
}

// Prices are multiplied in place with no original kept, so each loaded world may pass through here
// only once: a second call at 150 percent would make the price 2.25 times the first.
void GameController::ApplyEconomyModifiers(World* world) {
    constexpr int kSections = 7;
    // Turns a percentage into a factor, so 120 gives 1.2. A table that is unset or does not hold
    // exactly seven entries gives 1 for all sections, and is not applied in part.
    auto factor = [](const std::optional<std::vector<int>>& table, int i) {
        return table && table->size() == kSections ? static_cast<float>((*table)[i]) * 0.01f : 1.0f;
    };
    const auto& sections = world->SectionsInGameplayOrder;
    // An empty list that outlives the call lets `finals` be a plain reference in both cases,
    // without copying the locked parcels.
    static const std::vector<engine::Ref<Parcel>> kNone;
    SectionFinal* final = world->SectionFinal.Get();
    const auto& finals = final ? final->LockedParcels : kNone;
    if (sections.size() < kSections)
        Log::Warningf("The world lists {} sections in gameplay order, fewer than {}: the missing ones keep their prices",
                      sections.size(), kSections);
    if (!final) Log::Warning("The world has no final section: its bridge keeps its prices");
    else if (finals.size() < kSections)
        Log::Warningf("The final section holds {} locked parcels, fewer than {}", finals.size(), kSections);

    // One index ties everything together: entry i of both tables applies to section i in gameplay
    // order and to locked parcel i of the final section. Where a list is too short, that part is
    // left unscaled.
    for (int i = 0; i < kSections; ++i) {
        const float gain = factor(_economyGainModifierValues, i);
        const float cost = factor(_economyCostModifierValues, i);
        // Prices are big numbers, so the cost factor is converted once per section; the gain stays
        // a float for the crop values.
        const HugeNumber costFactor(static_cast<double>(cost));
        WorldSection* section = i < static_cast<int>(sections.size()) ? sections[i].Get() : nullptr;
        if (section) {
            for (Parcel* parcel : ParcelsUnder(section->transform())) {
                parcel->UnlockPrice = parcel->UnlockPrice * costFactor;
                Merchand* merchant = parcel->Merchant.Get();
                // A parcel without a merchant has only its unlock price to scale.
                if (!merchant) continue;
                for (const auto& crop : merchant->Crops) {
                    CropDataValues* values = crop ? world->GetCropDataValue(crop, false) : nullptr;
                    if (!values) continue;
                    // Rounding up keeps small values alive: a crop worth 1 at 50 percent stays at
                    // 1, and one worth 3 at 120 percent gives 3.6 and becomes 4. Only a gain of 0
                    // brings a positive value down to 0.
                    values->DropValue = engine::Mathf::CeilToInt(gain * static_cast<float>(values->DropValue));
                    values->LevelExtraValue = std::ceil(gain * values->LevelExtraValue);
                }
            }
            if (Barn* barn = section->SectionBarn()) {
                for (HugeNumber& price : barn->BarnPrices) price = price * costFactor;
                auto& w1 = barn->Worker1Prices;
                auto& w2 = barn->Worker2Prices;
                auto& w3 = barn->Worker3Prices;
                if (w2.size() < w1.size() || w3.size() < w1.size())
                    Log::Warningf("Section {}: the barn's worker price lists differ in length", i);
                // The first worker's list sets the number of steps; the size tests let a shorter
                // second or third list simply run out.
                for (size_t k = 0; k < w1.size(); ++k) {
                    w1[k] = w1[k] * costFactor;
                    if (k < w2.size()) w2[k] = w2[k] * costFactor;
                    if (k < w3.size()) w3[k] = w3[k] * costFactor;
                }
            } else {
                Log::Warningf("Section {} in gameplay order has no barn", i);
            }
        } else if (i < static_cast<int>(sections.size())) {
            Log::Warningf("Section {} in gameplay order is missing", i);
        }
        // Stands outside the section test, so the bridge parcel is scaled even when section i is
        // missing.
        if (i < static_cast<int>(finals.size()))
            if (Parcel* bridge = finals[i].Get()) bridge->UnlockPrice = bridge->UnlockPrice * costFactor;
    }
}

// ---- settings, haptics, restart ----

void GameController::CheckSettingsValue() {
    // Both switches are applied in both directions, so this can run again after a change and also
    // brings muted sound back. Without a save or a sound manager the mixer is left as it is.
    FarmSoundManager* sound = FarmSoundManager::Instance();
    if (!Save || !sound) return;
    if (Save->SoundActive) sound->UnmuteSound();
    else sound->MuteSound();
    if (Save->MusicActive) sound->UnmuteMusic();
    else sound->MuteMusic();
}

// Works without an object at hand by going through the registered instance. Until a save is loaded
// the wish for haptics is unknown, so the request is dropped silently. This switch lies in the
// game record, while those for sound and music lie in the outer save.
void GameController::TriggerHaptics(HapticKind kind) {
    GameController* game = _instance;
    if (!game || !game->Save || !game->Save->GameSave || !game->Save->GameSave->HapticsActive) return;
    AndroidTriggerHaptics::Play(kind);
}

void GameController::Restart() {
    // The flag drops before the reload is requested, so the outgoing controller no longer counts
    // as initialized while the same scene is loaded again.
    isInitialized = false;
    engine::Scene* scene = engine::SceneManager::Instance().ActiveScene();
    if (scene) engine::SceneManager::Instance().LoadScene(scene->Name());
}

void GameController::ResetSuperFarmer() {
    auto save = GameSave();
    // The earliest possible date puts the start so far back that a period counted from it has run
    // out.
    if (save && save->SuperFarmerSave) save->SuperFarmerSave->SuperFarmerStartTime = DateTime::MinValue();
}

// ---- console commands (developer builds) ----

void GameController::RegisterCommands() {
    // Called in every build; the commands registered below exist only with the developer tools.
    RegisterMiniGameCommands();
#ifdef PF_DEV_TOOLS
    using engine::Console;
    using engine::ConsoleArg;
    const auto owner = GetInstanceID();
    engine::Ref<GameController> self(this);
    // Wraps an action so that the controller is looked up when the command runs, not when it is
    // registered. A command that outlives its controller then does nothing.
    auto with = [self](auto action) {
        return [self, action](const Console::Args& args) {
            if (GameController* game = self.Get()) action(*game, args);
        };
    };
    auto arg = [](std::string name, std::string type, std::vector<std::string> completions = {}) {
        return ConsoleArg{std::move(name), std::move(type), std::move(completions)};
    };
    Console::Register(owner, "TestOnPause", {arg("pause", "bool")},
                      with([](GameController& g, const Console::Args& a) { g.TestOnPause(ParseBool(a[0])); }),
                      "runs the pause step as if the application paused or resumed");
    Console::Register(
        owner, "SetCurrency", {arg("amount", "string"), arg("exponent", "int")},
        with([](GameController& g, const Console::Args& a) {
            long long amount = 0, exponent = 0;
            // The exponent is checked first because both kinds of amount need it; a bad one leaves
            // the balance alone.
            if (!ParseInt(a[1], exponent) || exponent < 0) {
                Log::Warningf("SetCurrency: '{}' is not an exponent", a[1]);
                return;
            }
            // A whole number within int range takes this branch: 5 with exponent 2 sets 5 times
            // 1000 squared, or 5,000,000. The wider parse lets 3000000000 be recognised as too
            // large, and it is then tried as a big number instead.
            if (ParseInt(a[0], amount) && amount >= INT32_MIN && amount <= INT32_MAX) {
                g.SetCurrency(static_cast<int>(amount), static_cast<std::uint64_t>(exponent));
            } else if (auto huge = HugeNumber::FromString(a[0])) {
                g.SetCurrency(*huge, static_cast<std::uint64_t>(exponent));
            } else {
                Log::Warningf("SetCurrency: '{}' is not an amount", a[0]);
            }
        }),
        "sets the coin balance: an integer times 1000^exponent, or an exact big number");
    Console::Register(owner, "AddHC", {arg("amount", "int")}, with([](GameController& g, const Console::Args& a) {
                          long long amount = 0;
                          if (ParseInt(a[0], amount)) g.AddHC(static_cast<int>(amount));
                      }),
                      "adds diamonds");
    Console::Register(owner, "AddToInventory", {arg("crop", "string"), arg("amount", "int"), arg("hideZero", "bool")},
                      with([](GameController& g, const Console::Args& a) {
                          long long amount = 0;
                          auto crop = GetCropDataByName(a[0]);
                          // An unknown crop or an unreadable amount changes nothing and logs
                          // nothing here.
                          if (crop && ParseInt(a[1], amount))
                              g.AddToInventory(crop, static_cast<int>(amount), ParseBool(a[2]));
                      }),
                      "adds to the crop inventory");
    // The crop names are collected at registration, so the offered list is a snapshot and goes
    // stale when the world changes.
    Console::Register(owner, "GetCrop", {arg("crop", "string", AllCrops()), arg("amount", "int")},
                      with([](GameController& g, const Console::Args& a) {
                          long long amount = 0;
                          if (ParseInt(a[1], amount)) g.GetCrop(a[0], static_cast<int>(amount));
                      }),
                      "adds that amount of a crop the merchants buy");
    // Needs no `with` wrapper, since TriggerHaptics finds the controller itself and copes with
    // having none.
    auto haptics = [](const Console::Args& a) {
        long long kind = 0;
        if (ParseInt(a[0], kind)) TriggerHaptics(static_cast<HapticKind>(kind));
    };
    Console::Register(owner, "TriggerHaptics", {arg("kind", "int")}, haptics, "plays a haptic feedback");
    Console::Register(owner, "TryShowRating", {}, with([](GameController& g, const Console::Args&) { g.TryShowRating(); }),
                      "the rating prompt, forced");
    Console::Register(owner, "ResetSuperFarmer", {},
                      with([](GameController& g, const Console::Args&) { g.ResetSuperFarmer(); }),
                      "ends a running super-farmer period");
    Console::Register(owner, "ResetSave", {}, with([](GameController& g, const Console::Args&) { g.ResetSave(); }),
                      "starts a new save");
    RegisterEventCommands();
#endif
}
