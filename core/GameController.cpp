#include "core/GameController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/LegacySave.h"
#include "core/SaveHooks.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "monetisation/AnalyticsManager.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "world/WorldGlue.h"

using engine::DateTime;
using engine::Log;

namespace {

template <class I>
engine::GameObject* ObjectOf(I* part) {
    auto* component = dynamic_cast<engine::Component*>(part);
    return component ? component->gameObject() : nullptr;
}

IWorldController* Worlds() { return GameControllerHooks::World.Get(); }
IUIController* UI() { return GameControllerHooks::UI.Get(); }
IGameControllerFeatures* Features() { return GameControllerHooks::Features.get(); }

// Pieces of a table text: split at ",", ";" and " ", empty pieces dropped.
std::optional<std::vector<int>> ParseTable(std::string_view text, bool& failed) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(",; ", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty()) {
            int value = 0;
            const char* first = piece.data();
            if (*first == '+') ++first;  // a leading plus is a decimal sign too
            auto [ptr, ec] = std::from_chars(first, piece.data() + piece.size(), value);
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
bool ParseBool(const std::string& text) { return text == "true" || text == "True" || text == "1"; }

bool ParseInt(const std::string& text, long long& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}
#endif

}  // namespace

GameController::GameController() = default;

GameController::~GameController() {
    if (_instance == this) _instance = nullptr;
}

// ---- waking, the frame and the application's calls ----

void GameController::Awake() {
    GameManager<FarmSave>::Awake();
    _instance = this;
    SaveHooks::UseAdOnThirdWorker = [] {
        GameController* game = GameController::Instance();
        return game && game->UseAdOnThirdWorker;
    };
    WorldGlue::ConnectGameController();
    RegisterCommands();
    if (engine::GameObject* map = ObjectOf(Minimap.Get())) map->SetActive(true);
    SetFieldOfView();
    if (engine::GameObject* diorama = Diorama.Get()) diorama->SetActive(false);
    if (engine::GameObject* gacha = GachaDiorama.Get()) gacha->SetActive(false);
}

void GameController::OnDisable() { engine::Console::Unregister(GetInstanceID()); }

void GameController::OnDestroy() {
    GameManager<FarmSave>::OnDestroy();
    if (_instance == this) {
        _instance = nullptr;
        SaveHooks::UseAdOnThirdWorker = nullptr;
        WorldGlue::DisconnectGameController();
    }
}

void GameController::Update() {
    if (!IsGameInitialized()) return;
    AccumulatePlayTime(engine::Time::DeltaTime());
    if (IGameControllerFeatures* features = Features()) features->CheckFishingSpots();
}

void GameController::AccumulatePlayTime(float seconds) {
    auto save = GameSave();
    if (!save) return;
    // A reloaded record, or a play time changed by someone else, starts the count afresh.
    if (save != _playTimeRecord.lock() || save->PlayTime != _playTimeWritten) {
        _playTimeRecord = save;
        _playTime = save->PlayTime;
    }
    _playTime += seconds;
    save->PlayTime = static_cast<float>(_playTime);
    _playTimeWritten = save->PlayTime;
}

void GameController::OnApplicationPause(bool paused) {
    GameManager<FarmSave>::OnApplicationPause(paused);
    if (paused) return;
    if (IGameControllerFeatures* features = Features()) {
        features->UpdateNextPigSpawn();
        features->TryShowRecapPopUp();
    }
}

void GameController::OnApplicationQuit() {
    auto save = GameSave();
    if (!save) return;
    const DateTime now = DateTime::Now();
    ReportDesignEvent("Session:" + std::to_string(save->SessionsPlayed) + ":Played",
                      static_cast<float>((now - save->LastSessionEndDT).TotalSeconds()));
    save->LastSessionEndDT = now;
    SaveGame();
}

void GameController::OnPopUpRatingOpen() {
    if (IUIController* ui = UI()) ui->SetButtonRootActive(false);
    if (IPlayerController* player = Player.Get()) player->FreezePlayer(false);
}

void GameController::OnPopUpRatingClose() {
    if (IUIController* ui = UI()) ui->SetButtonRootActive(true);
    if (IPlayerController* player = Player.Get()) player->UnFreeze();
}

void GameController::OnPopUpNotifsOpen() { OnPopUpRatingOpen(); }
void GameController::OnPopUpNotifsClosed() { OnPopUpRatingClose(); }

bool GameController::IsInNormalGameplay() {
    GameController* game = _instance;
    if (!game) return false;
    IPlayerController* player = game->Player.Get();
    if (!player || player->IsFreeze() || game->IsInMiniGame) return false;
    IMiniMapController* map = game->Minimap.Get();
    return !(map && map->IsActive());
}

bool GameController::ShouldMonetize() {
    ITutoManager* tutorial = GameControllerHooks::Tutorial.Get();
    return !(tutorial && tutorial->IsInTutorial());
}

// ---- loading and saving ----

void GameController::LoadSave() {
    LegacySave::ConvertIfNeeded(SaveFile);
    GameManager<FarmSave>::LoadSave();
}

void GameController::SaveGame() {
    IWorldController* worlds = Worlds();
    if (Save && worlds && worlds->WorldIsInitialized()) {
        if (IWorld* world = worlds->LoadedWorld())
            for (IWorldSection* section : world->Sections())
                if (section && !section->IsAwake()) section->FastForwardAwayTime();
        if (auto current = Save->GameSave->CurrentWorld()) current->LastSavedTime = DateTime::Now();
    }
    GameManager<FarmSave>::SaveGame();
}

// ---- start-up ----

void GameController::OnInitialized() {
    GameManager<FarmSave>::OnInitialized();
    engine::Application::SetTargetFrameRate(60);
    LoadSave();
    auto save = Save->GameSave;
    IGameControllerFeatures* features = Features();
    SuperFarmerManager = features ? features->CreateSuperFarmerManager(SuperFarmerDurations) : nullptr;

    const int lastWorld = std::max(0, static_cast<int>(save->WorldSaves.size()) - 1);
    if (IWorldController* worlds = Worlds()) worlds->LoadWorld(std::min(lastWorld, MaxAuthorizedLevel));
    else Log::Warning("No world controller in the scene: no world is loaded");

    if (IMiniMapController* map = Minimap.Get()) map->Init();
    if (ITutoManager* tutorial = GameControllerHooks::Tutorial.Get()) {
        if (!save->TutoFinished) tutorial->Init();
        tutorial->ShowTutoHandInfinity();
        tutorial->RefreshBtns();
    }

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
    save->NeverCompensated = false;
    if (compensate) CompensateHCForOldPlayers();
    save->LastSessionEndDT = DateTime::Now();
    save->SessionsPlayed += 1;

    engine::Tweens::SetCapacity(500, 500);
    MakePools();
    if (IPlayerController* player = Player.Get()) player->Init();
    if (features) {
        features->EquipRentedPets();
        if (save->SeePets) features->EquipSavedPets();
    }
    CheckSettingsValue();
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Init();
    IUIController* ui = UI();
    if (ShowButtonInTuto && ui) ui->OnTutoEnded();
    ApplyAboveWaterLook();
    if (ui) ui->OnInitialized();
    if (features) features->RefreshAdaptiveAdTuning();
    isInitialized = true;
}

void GameController::MakePools() {
    engine::Ref<GameController> self(this);
    if (!SrpiteDropPrefab.IsSet()) Log::Warning("SrpiteDropPrefab is not set: the sprite-drop pool stays empty");
    SpriteDropsPool = std::make_unique<Pool<engine::Ref<engine::GameObject>>>(
        [self]() -> engine::Ref<engine::GameObject> {
            GameController* game = self.Get();
            if (!game || !game->SrpiteDropPrefab.IsSet()) return {};
            engine::GameObject* item = game->SrpiteDropPrefab.Instantiate(game->transform());
            if (item) item->SetActive(false);
            return item;
        },
        [](engine::Ref<engine::GameObject> item) {
            if (engine::GameObject* go = item.Get()) {
                go->SetActive(true);
                go->transform()->SetLocalScale(engine::Vector3::One());
            }
        },
        [](engine::Ref<engine::GameObject> item) {
            if (engine::GameObject* go = item.Get()) go->SetActive(false);
        },
        50, "SpriteDrop", 2147483647);

    GainPool = std::make_unique<Pool<engine::Ref<engine::GameObject>>>(
        []() -> engine::Ref<engine::GameObject> {
            IUIController* ui = UI();
            if (!ui || !ui->MarchandGainPrefab().IsSet()) return {};
            engine::GameObject* item = ui->MarchandGainPrefab().Instantiate(ui->SpritesRoot());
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
        if (!material) continue;
        material->SetColor("_ClearColor", ClearColorAboveWater);
        material->SetFloat("_FoamLine", FoamLineAboveWater);
        material->SetFloat("_FoamEnd", DeapthEndAboveWater);
    }
}

float GameController::ComputeFOV(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 60.0f;
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    return 60.0f + 13.125f * std::max(0.0f, (ratio - 1.7777778f) / 0.38888896f);
}

void GameController::SetFieldOfView() {
    if (engine::Camera* camera = GameCamera.Get())
        camera->FieldOfView = ComputeFOV(engine::Screen::Width(), engine::Screen::Height());
}

void GameController::ReportDesignEvent(const std::string& eventName, float value) {
    Log::Debugf("Design event {} {}", eventName, value);
    AnalyticsManager::TrackDesignEvent(eventName, value);
}

// ---- world hand-over ----

void GameController::OnWorldLoaded(IWorld* world) {
    auto save = GameSave();
    IGameControllerFeatures* features = Features();
    IWorldController* worlds = Worlds();
    IUIController* ui = UI();
    IPlayerController* player = Player.Get();
    engine::Component* playerObject = dynamic_cast<engine::Component*>(player);

    if (features) features->RevokeKaeporaGaebora(true);
    if (world) ApplyEconomyModifiers(world);
    else Log::Warning("The world hand-over got no world");
    if (worlds && save) worlds->ToggleBigBarns(save->IsBarnTrialActive());
    Inventory.Clear();
    if (ui) ui->ClearInventory();
    RefreshInventoryAndBalance();
    if (ui) {
        ui->RefreshCoin(_currencyAmount);
        ui->RefreshHC();
    }
    RefreshParcelCount();
    if (features) features->ResetPurchasableParcels();
    if (playerObject && world)
        playerObject->transform()->SetPositionAndRotation(world->PlayerStartPos(), engine::Quaternion::Identity());
    if (player) player->ShowMapDot();
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->SetSoundBackToNormal();

    ICameraRig* rig = GameControllerHooks::CameraRig.Get();
    if (rig) {
        rig->Init(playerObject ? playerObject->transform() : nullptr);
        if (engine::GameObject* rigObject = ObjectOf(rig)) {
            rigObject->transform()->SetEulerAngles(engine::Vector3::Zero());
            rigObject->transform()->SetLocalScale(engine::Vector3::One());
        }
    }
    if (features) features->ApplyGamePreset(0, engine::Ease::OutQuad);
    if (player) player->FreezePlayer(false);

    if (TweenCameraWhenLoaded) {
        // Reached by travel: the camera flies in from afar.
        TweenCameraWhenLoaded = false;
        if (features) features->ApplyGamePreset(0, engine::Ease::OutQuad);
        if (rig) rig->SetCameraDistance(40, 0, engine::Ease::Linear, true);
        if (features) features->ApplyGamePreset(2, engine::Ease::InOutQuad);
        if (save && save->EverTraveled) {
            if (player) player->UnFreeze();
        } else {
            if (save) save->EverTraveled = true;
            DeferredCalls::InvokeAfterRealtime(this, 0.5f, [] {
                if (IGameControllerFeatures* f = Features()) f->StartFirstArrival();
            });
        }
    } else if (player) {
        player->UnFreeze();
    }

    if (features) features->TryShowRecapPopUp();
    if (player) player->SetBikeState(player->GetBikePreviousState());
    // The crop names offered by GetCrop are the new world's.
    RegisterCommands();
}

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
    auto costTable = failed ? std::nullopt : ParseTable(costs, failed);
    if (failed) {
        Log::Warningf("Economy modifiers '{}' / '{}' are not whole numbers; the tables stay as they were", gains, costs);
        return false;
    }
    SetEconomyGainModifierValues(gainTable.value_or(std::vector<int>{}), costTable.value_or(std::vector<int>{}));
    return true;
}

void GameController::ApplyEconomyModifiers(IWorld* world) {
    constexpr int kSections = 7;
    auto factor = [](const std::optional<std::vector<int>>& table, int i) {
        return table && table->size() == kSections ? static_cast<float>((*table)[i]) * 0.01f : 1.0f;
    };
    std::vector<IWorldSection*> sections = world->SectionsInGameplayOrder();
    std::vector<IParcel*> finals = world->FinalLockedParcels();
    if (sections.size() < kSections)
        Log::Warningf("The world lists {} sections in gameplay order, fewer than {}: the missing ones keep their prices",
                      sections.size(), kSections);
    if (finals.size() < kSections)
        Log::Warningf("The final section holds {} locked parcels, fewer than {}", finals.size(), kSections);

    for (int i = 0; i < kSections; ++i) {
        const float gain = factor(_economyGainModifierValues, i);
        const float cost = factor(_economyCostModifierValues, i);
        const HugeNumber costFactor(static_cast<double>(cost));
        if (i < static_cast<int>(sections.size()) && sections[i]) {
            IWorldSection* section = sections[i];
            for (IParcel* parcel : section->Parcels()) {
                if (!parcel) continue;
                parcel->UnlockPrice() = parcel->UnlockPrice() * costFactor;
                IMerchand* merchant = parcel->Merchant();
                if (!merchant) continue;
                for (const auto& crop : merchant->Crops()) {
                    CropDataValues* values = crop ? world->GetCropDataValue(crop, false) : nullptr;
                    if (!values) continue;
                    values->DropValue = static_cast<int>(std::ceil(gain * static_cast<float>(values->DropValue)));
                    values->LevelExtraValue = std::ceil(gain * values->LevelExtraValue);
                }
            }
            if (IBarn* barn = section->SectionBarn()) {
                for (HugeNumber& price : barn->BarnPrices()) price = price * costFactor;
                auto& w1 = barn->Worker1Prices();
                auto& w2 = barn->Worker2Prices();
                auto& w3 = barn->Worker3Prices();
                if (w2.size() < w1.size() || w3.size() < w1.size())
                    Log::Warningf("Section {}: the barn's worker price lists differ in length", i);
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
        if (i < static_cast<int>(finals.size()) && finals[i])
            finals[i]->UnlockPrice() = finals[i]->UnlockPrice() * costFactor;
    }
}

// ---- settings, haptics, restart ----

void GameController::CheckSettingsValue() {
    FarmSoundManager* sound = FarmSoundManager::Instance();
    if (!Save || !sound) return;
    if (Save->SoundActive) sound->UnmuteSound();
    else sound->MuteSound();
    if (Save->MusicActive) sound->UnmuteMusic();
    else sound->MuteMusic();
}

void GameController::TriggerHaptics(HapticKind kind) {
    GameController* game = _instance;
    if (!game || !game->Save || !game->Save->GameSave || !game->Save->GameSave->HapticsActive) return;
    AndroidTriggerHaptics::Play(kind);
}

void GameController::Restart() {
    isInitialized = false;
    engine::Scene* scene = engine::SceneManager::Instance().ActiveScene();
    if (scene) engine::SceneManager::Instance().LoadScene(scene->Name());
}

void GameController::ResetSuperFarmer() {
    auto save = GameSave();
    if (save && save->SuperFarmerSave) save->SuperFarmerSave->SuperFarmerStartTime = DateTime::MinValue();
}

// ---- console commands (developer builds) ----

void GameController::RegisterCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    using engine::ConsoleArg;
    const auto owner = GetInstanceID();
    engine::Ref<GameController> self(this);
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
            if (!ParseInt(a[1], exponent) || exponent < 0) {
                Log::Warningf("SetCurrency: '{}' is not an exponent", a[1]);
                return;
            }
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
                          if (crop && ParseInt(a[1], amount))
                              g.AddToInventory(crop, static_cast<int>(amount), ParseBool(a[2]));
                      }),
                      "adds to the crop inventory");
    Console::Register(owner, "GetCrop", {arg("crop", "string", AllCrops()), arg("amount", "int")},
                      with([](GameController& g, const Console::Args& a) {
                          long long amount = 0;
                          if (ParseInt(a[1], amount)) g.GetCrop(a[0], static_cast<int>(amount));
                      }),
                      "adds that amount of a crop the merchants buy");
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
#endif
}
