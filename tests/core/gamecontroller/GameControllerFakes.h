#pragma once
// Stand-ins for what the game controller reaches: a world controller that builds a small
// world of plain records, the player, the map, the tutorial, the interface, the camera rig and
// the controller's later features. Each writes what it was asked into one shared log, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameControllerHooks.h"
#include "core/SaveHooks.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace pf::test {

inline std::vector<std::string>& Calls() {
    // Being a static inside an inline function, this is one list for the whole program, whichever
    // source file includes the header.
    static std::vector<std::string> calls;
    return calls;
}
inline void Call(std::string what) { Calls().push_back(std::move(what)); }
// The calls that start with `prefix`, in order.
inline std::vector<std::string> CallsStarting(const std::string& prefix) {
    // The match is on plain text from the first character, so a prefix without its closing space
    // or argument also catches longer names.
    std::vector<std::string> out;
    for (const auto& c : Calls())
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}
inline int IndexOf(const std::string& call) {
    // The whole entry has to match, arguments included, and the first of several equal calls wins.
    // An absent call gives -1, which is lower than any real index, so check that a call is present
    // before comparing positions.
    auto it = std::find(Calls().begin(), Calls().end(), call);
    return it == Calls().end() ? -1 : static_cast<int>(it - Calls().begin());
}

inline std::shared_ptr<CropData> MakeCrop(const std::string& name) {
    auto crop = std::make_shared<CropData>();
    crop->cropName = name;
    return crop;
}

class FakeMerchand : public engine::Behaviour, public IMerchand {
public:
    std::vector<std::shared_ptr<CropData>> Buys;
    HugeNumber Sold;
    int Flushes = 0;
    bool SignVisible = false;

    const std::vector<std::shared_ptr<CropData>>& Crops() const override { return Buys; }
    // The answer comes from the controller's live inventory: one entry for a crop listed in Buys
    // is enough, and the entry's count is not looked at. Without a controller the answer is no.
    bool CanSellToThisMerchand() override {
        GameController* game = GameController::Instance();
        if (!game) return false;
        for (const auto& [crop, count] : game->Inventory)
            if (std::find(Buys.begin(), Buys.end(), crop) != Buys.end()) return true;
        return false;
    }
    void SetSignIsVisible(bool visible) override { SignVisible = visible; }
    void AddSoldAmount(const HugeNumber& amount) override { Sold = Sold + amount; }
    // Flushing is only counted. Sold keeps its running total, so a test can still read the full
    // amount afterwards.
    void FlushSoldAmount() override { ++Flushes; }
};

struct FakeParcel : IParcel {
    HugeNumber Price;
    IMerchand* MerchantHere = nullptr;
    bool Bridge = false, Dock = false, Pier = false, Fisherman = false;

    explicit FakeParcel(double price = 100) : Price(price) {}
    // The price is handed out by reference, so a caller that scales it changes this parcel's own
    // record, and a test can read the result from Price.
    HugeNumber& UnlockPrice() override { return Price; }
    IMerchand* Merchant() override { return MerchantHere; }
    bool IsBridge() const override { return Bridge; }
    bool IsDock() const override { return Dock; }
    bool IsPier() const override { return Pier; }
    bool HasFisherman() const override { return Fisherman; }
};

// The lists hold different numbers, so a price that ends up in the wrong list can be recognised by
// its value. They are returned by reference and can be changed in place.
struct FakeBarn : IBarn {
    std::vector<HugeNumber> Barn{HugeNumber(100), HugeNumber(200)};
    std::vector<HugeNumber> W1{HugeNumber(10), HugeNumber(20)};
    std::vector<HugeNumber> W2{HugeNumber(30), HugeNumber(40)};
    std::vector<HugeNumber> W3{HugeNumber(50), HugeNumber(60)};
    std::vector<HugeNumber>& BarnPrices() override { return Barn; }
    std::vector<HugeNumber>& Worker1Prices() override { return W1; }
    std::vector<HugeNumber>& Worker2Prices() override { return W2; }
    std::vector<HugeNumber>& Worker3Prices() override { return W3; }
};

struct FakeSection : IWorldSection {
    std::string Name;
    bool Awake = true;
    std::vector<std::unique_ptr<FakeParcel>> OwnParcels;
    // Resetting this pointer makes a section without a barn, as SectionBarn then returns null.
    std::unique_ptr<FakeBarn> Barn = std::make_unique<FakeBarn>();

    bool IsAwake() const override { return Awake; }
    void FastForwardAwayTime() override { Call("section:fastforward " + Name); }
    // The list is made anew on each call, but the parcels in it stay owned by the section and must
    // not outlive it.
    std::vector<IParcel*> Parcels() override {
        std::vector<IParcel*> out;
        for (auto& p : OwnParcels) out.push_back(p.get());
        return out;
    }
    IBarn* SectionBarn() override { return Barn.get(); }
};

struct FakeWorld : IWorld {
    engine::Vector3 Start{6, 0, 12};
    std::vector<std::unique_ptr<FakeSection>> OwnSections;
    std::vector<std::unique_ptr<FakeParcel>> Finals;
    std::vector<IMerchand*> OwnMerchants;
    // Adding at the end of a deque does not move its elements, so pointers returned earlier by
    // GetCropDataValue stay good as further crops are added. A vector could move them when it
    // grows.
    std::deque<CropDataValues> Values;  // stable addresses

    // Seven sections of one parcel each, seven final bridge parcels.
    static std::unique_ptr<FakeWorld> Standard() {
        auto w = std::make_unique<FakeWorld>();
        for (int i = 0; i < 7; ++i) {
            auto s = std::make_unique<FakeSection>();
            s->Name = "S" + std::to_string(i);
            s->OwnParcels.push_back(std::make_unique<FakeParcel>(100));
            w->OwnSections.push_back(std::move(s));
            w->Finals.push_back(std::make_unique<FakeParcel>(1000));
        }
        return w;
    }

    engine::Vector3 PlayerStartPos() const override { return Start; }
    std::vector<IWorldSection*> Sections() override {
        std::vector<IWorldSection*> out;
        for (auto& s : OwnSections) out.push_back(s.get());
        return out;
    }
    // Gameplay order is simply the order of OwnSections, so a test changes it by arranging that
    // list.
    std::vector<IWorldSection*> SectionsInGameplayOrder() override { return Sections(); }
    std::vector<IParcel*> FinalLockedParcels() override {
        std::vector<IParcel*> out;
        for (auto& p : Finals) out.push_back(p.get());
        return out;
    }
    std::vector<IMerchand*> Merchants() override { return OwnMerchants; }
    // Crops are compared by pointer. An unknown crop gives null unless create is set, in which
    // case a new record is appended and returned.
    CropDataValues* GetCropDataValue(const std::shared_ptr<CropData>& crop, bool create) override {
        for (auto& v : Values)
            if (v.Crop == crop) return &v;
        if (!create) return nullptr;
        Values.emplace_back(crop);
        return &Values.back();
    }
    int GetCropDropValue(const std::shared_ptr<CropData>& crop) override {
        CropDataValues* v = GetCropDataValue(crop, false);
        // Asking for a value does not create a record. An untuned crop reads as -1 here, which
        // tells it apart from a crop worth 0, while its level extra below reads as 0.
        return v ? v->DropValue : -1;
    }
    float GetCropLevelExtraValue(const std::shared_ptr<CropData>& crop) override {
        CropDataValues* v = GetCropDataValue(crop, false);
        return v ? v->LevelExtraValue : 0;
    }
    // This appends without looking for an existing record, and lookups return the first match.
    // Tune a crop once, before anything has created its record.
    void Tune(const std::shared_ptr<CropData>& crop, int dropValue, float levelExtra) {
        Values.emplace_back(crop, dropValue, levelExtra, 60.0f);
    }
};

// The one world is built with the controller and handed over at each load, whatever the index.
// Loaded alone decides whether it counts as loaded.
class FakeWorldController : public engine::Behaviour, public IWorldController {
public:
    std::unique_ptr<FakeWorld> World = FakeWorld::Standard();
    int Loaded = -1;
    int Inflation = 1;
    // Crops that are not listed are at level 1, so only higher levels need an entry.
    std::map<const CropData*, int> Levels;  // world controller levels (1-based)
    // Returned for whatever position is asked about; null stands for no parcel there.
    IParcel* Underfoot = nullptr;

    void Awake() override {
        GameControllerHooks::World = engine::Ref<IWorldController>(static_cast<IWorldController*>(this));
        // The lambda keeps a bare pointer to this object, so it must not be called once the object
        // is gone. The fixture's SaveHooks::Reset drops it between tests.
        SaveHooks::CurrentWorldIndex = [this] { return Loaded; };
    }
    // The load completes within the call, with no frame in between, and needs a living
    // GameController to report to.
    void LoadWorld(int index) override {
        Call("world:load " + std::to_string(index));
        // Set before the hand-over, so that LoadedWorld and the save's current world index already
        // answer for the new world while OnWorldLoaded runs.
        Loaded = index;
        if (auto save = GameController::GameSave()) save->GetWorldSave(index, true);
        GameController::Instance()->OnWorldLoaded(World.get());
        // Whatever the hand-over logged lies between the two world entries, so a test can tell it
        // from calls made before or after the load by comparing indices.
        Call("world:loaded");
    }
    bool WorldIsInitialized() const override { return Loaded >= 0; }
    IWorld* LoadedWorld() override { return Loaded >= 0 ? World.get() : nullptr; }
    void ToggleBigBarns(bool big) override { Call(std::string("world:bigbarns ") + (big ? "on" : "off")); }
    int GetCropLevel(const std::shared_ptr<CropData>& crop) override {
        auto it = Levels.find(crop.get());
        return it == Levels.end() ? 1 : it->second;
    }
    int EconomyInflation() const override { return Inflation; }
    IParcel* GetParcelAt(const engine::Vector3&) override { return Underfoot; }
};

class FakePlayer : public engine::Behaviour, public IPlayerController {
public:
    bool Frozen = false;
    bool BikePrevious = false;
    void Init() override { Call("player:init"); }
    bool IsFreeze() const override { return Frozen; }
    void FreezePlayer(bool instant) override {
        Frozen = true;
        Call(std::string("player:freeze") + (instant ? " instant" : ""));
    }
    void UnFreeze() override {
        Frozen = false;
        Call("player:unfreeze");
    }
    void ShowMapDot() override { Call("player:mapdot"); }
    bool GetBikePreviousState() const override { return BikePrevious; }
    // The change is logged but BikePrevious is left alone; that answer is whatever the test put
    // there.
    void SetBikeState(bool onBike) override { Call(std::string("player:bike ") + (onBike ? "on" : "off")); }
};

class FakeMap : public engine::Behaviour, public IMiniMapController {
public:
    bool Open = false;
    void Init() override { Call("map:init"); }
    bool IsActive() const override { return Open; }
};

class FakeTutorial : public engine::Behaviour, public ITutoManager {
public:
    bool Running = false;
    void Awake() override { GameControllerHooks::Tutorial = engine::Ref<ITutoManager>(static_cast<ITutoManager*>(this)); }
    void Init() override { Call("tuto:init"); }
    bool IsInTutorial() const override { return Running; }
    void ShowTutoHandInfinity() override { Call("tuto:hand infinity"); }
    void RefreshBtns() override { Call("tuto:refresh"); }
};

class FakeRig : public engine::Behaviour, public ICameraRig {
public:
    void Awake() override { GameControllerHooks::CameraRig = engine::Ref<ICameraRig>(static_cast<ICameraRig*>(this)); }
    void Init(engine::Transform* target) override { Call(std::string("rig:init ") + (target ? target->gameObject()->Name() : "none")); }
    void SetCameraDistance(float distance, float duration, engine::Ease, bool realTime) override {
        // The distance is cut to a whole number, so 12.9 is logged as 12. Duration and easing are
        // not logged.
        Call("rig:distance " + std::to_string(static_cast<int>(distance)) + (realTime ? " real" : ""));
    }
};

// The state queries answer from fields the test sets. Requests only go to the log, so
// ShowPiggyBankPopUp, for one, does not turn PiggyOpen on.
class FakeUI : public engine::Behaviour, public IUIController {
public:
    bool Popup = false, PiggyOpen = false, ShopOpen = false;
    engine::TemplateRef GainPrefab;
    engine::Transform* Sprites = nullptr;
    struct Fly {
        std::shared_ptr<CropData> crop;
        float duration;
        bool toInventory;
        std::function<void()> onComplete;
    };
    std::vector<Fly> Flights;

    void Awake() override { GameControllerHooks::UI = engine::Ref<IUIController>(static_cast<IUIController*>(this)); }
    void RefreshCoin(const HugeNumber& n) override { Call("ui:coin " + n.ToPreciseString()); }
    void RefreshHC() override { Call("ui:hc"); }
    void RefreshParcel(int n) override { Call("ui:parcel " + std::to_string(n)); }
    void RefreshInventory(const std::shared_ptr<CropData>& crop, int amount) override {
        Call("ui:inventory " + crop->cropName + " " + std::to_string(amount));
    }
    void ReorderInventory() override { Call("ui:reorder"); }
    // The entry names only the crop; whether a reorder was asked for is not recorded.
    void RemoveCell(const std::shared_ptr<CropData>& crop, bool reorder) override { Call("ui:removecell " + crop->cropName); }
    void ClearInventory() override { Call("ui:clearinventory"); }
    void CloseInventoryGains() override { Call("ui:closegains"); }
    void FlyCrop(const std::shared_ptr<CropData>& crop, const engine::Vector3&, float duration, float, bool toInventory,
                 bool, std::function<void()> onComplete) override {
        Call("ui:flycrop " + crop->cropName);
        Flights.push_back({crop, duration, toInventory, std::move(onComplete)});
    }
    void RefreshPiggyBankButton(bool bounce) override { Call(std::string("ui:piggy") + (bounce ? " bounce" : "")); }
    void ShowUnlockSkinTuto() override { Call("ui:unlockskintuto"); }
    void OnTutoEnded() override { Call("ui:tutoended"); }
    void OnInitialized() override { Call("ui:initialized"); }
    bool IsShowingPopup() const override { return Popup; }
    void SetButtonRootActive(bool active) override { Call(std::string("ui:buttons ") + (active ? "on" : "off")); }
    engine::TemplateRef MarchandGainPrefab() const override { return GainPrefab; }
    engine::Transform* SpritesRoot() const override { return Sprites; }
    bool IsPiggyBankPopUpOpened() const override { return PiggyOpen; }
    void ShowPiggyBankPopUp() override { Call("ui:piggypopup"); }
    bool IsShopOpened() const override { return ShopOpen; }
};

// This is a plain object, not a scene behaviour. The hook and FarmScene share ownership of it, so
// a test can still read it after the hooks are reset.
class FakeFeatures : public IGameControllerFeatures {
public:
    std::shared_ptr<SuperFarmerManager> CreateSuperFarmerManager(const std::vector<int>& durations) override {
        Call("superfarmer " + std::to_string(durations.size()));
        // No manager is supplied, so the controller under test runs with a null one; only the
        // number of durations is recorded.
        return nullptr;
    }
    void RevokeKaeporaGaebora(bool instant) override { Call(std::string("owl:revoke") + (instant ? " instant" : "")); }
    void ResetPurchasableParcels() override { Call("owl:resetparcels"); }
    void StartFirstArrival() override { Call("owl:firstarrival"); }
    void TryShowRecapPopUp() override { Call("recap"); }
    void ApplyGamePreset(float multiplier, engine::Ease) override {
        // The multiplier is cut to a whole number, so 1.5 is logged as "preset x1".
        Call("preset x" + std::to_string(static_cast<int>(multiplier)));
    }
    void EquipRentedPets() override { Call("pets:rented"); }
    void EquipSavedPets() override { Call("pets:saved"); }
    void RefreshAdaptiveAdTuning() override { Call("adaptive"); }
    void UpdateNextPigSpawn() override { Call("pig"); }
    // Counted instead of logged, so these checks put no entries between the calls whose order is
    // being compared.
    void CheckFishingSpots() override { ++FishingChecks; }
    int FishingChecks = 0;
};

// The farm scene with every stand-in, and the controller woken over it.
struct FarmScene {
    // The raw pointers refer to components owned by the scene and are good only while their
    // objects live.
    GameController* game = nullptr;
    FakeWorldController* world = nullptr;
    FakePlayer* player = nullptr;
    FakeMap* map = nullptr;
    FakeTutorial* tutorial = nullptr;
    FakeUI* ui = nullptr;
    FakeRig* rig = nullptr;
    std::shared_ptr<FakeFeatures> features;
};

// Builds the scene in one batch, so every field is set before anything wakes. `configure`
// runs on the controller before it wakes.
inline FarmScene BuildFarmScene(const std::function<void(FarmScene&)>& configure = {}) {
    FarmScene s;
    auto& sm = engine::SceneManager::Instance();
    // From here until EndBatch nothing wakes, so the order in which the objects are created does
    // not decide what a waking one finds set.
    sm.BeginBatch();
    s.world = engine::GameObject::Create("WorldController")->AddComponent<FakeWorldController>();
    s.player = engine::GameObject::Create("Player")->AddComponent<FakePlayer>();
    s.map = engine::GameObject::Create("MiniMap")->AddComponent<FakeMap>();
    s.tutorial = engine::GameObject::Create("TutoManager")->AddComponent<FakeTutorial>();
    s.ui = engine::GameObject::Create("Canvas")->AddComponent<FakeUI>();
    s.rig = engine::GameObject::Create("CameraRig")->AddComponent<FakeRig>();
    s.features = std::make_shared<FakeFeatures>();
    GameControllerHooks::Features = s.features;
    s.game = engine::GameObject::Create("GameController")->AddComponent<GameController>();
    // Neither the player nor the map registers itself in a hook, so both are assigned here, before
    // the controller wakes.
    s.game->Player = engine::Ref<IPlayerController>(static_cast<IPlayerController*>(s.player));
    s.game->Minimap = engine::Ref<IMiniMapController>(static_cast<IMiniMapController*>(s.map));
    // This runs last, so it can replace anything set above. The hooks that are filled in Awake are
    // still empty at this point; use the pointers in the FarmScene instead.
    if (configure) configure(s);
    sm.EndBatch();
    return s;
}

}  // namespace pf::test

#include "core/JSONUtils.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

// The value of the last design event of that name the game reported (it logs each one).
inline std::optional<float> DesignEvent(engine::ScopedLogCapture& log, const std::string& name) {
    std::optional<float> value;
    // The closing space ends the name, so asking for "Coin" does not match an event called
    // "CoinTotal".
    const std::string prefix = "Design event " + name + " ";
    // Each match overwrites the one before, which leaves the latest value. With no match the
    // result stays empty.
    for (const auto& e : log.Sink().Entries())
        if (e.line.rfind(prefix, 0) == 0) value = std::stof(e.line.substr(prefix.size()));
    return value;
}

class GameControllerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(PF_DATA_DIR);
        Calls().clear();
        engine::Console::Clear();
        GameControllerHooks::Reset();
        SaveHooks::Reset();
    }
    void TearDown() override {
        // The base teardown goes first, so the hooks are still in place while it runs and are
        // dropped afterwards.
        EngineTest::TearDown();
        GameControllerHooks::Reset();
        SaveHooks::Reset();
        engine::Console::Clear();
    }
    // The scene built and its first frame run (start-up).
    FarmScene Start(const std::function<void(FarmScene&)>& configure = {}) {
        // Every Awake has run by the time this returns; the step after it runs the first frame.
        FarmScene s = BuildFarmScene(configure);
        Step();
        return s;
    }
    // Call this before Start if the game is to begin from the save. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void WriteSave(const GenericGameSave<FarmSave>& root) { ASSERT_TRUE(JSONUtils::SaveJson(root, "save.json")); }
    std::shared_ptr<GenericGameSave<FarmSave>> ReadSave() {
        // This parses the file into a new object, so it shows what was really written and not the
        // controller's save in memory.
        return JSONUtils::LoadJson<GenericGameSave<FarmSave>>("save.json");
    }
};

// A game already started on the plain scene, with its controller and save at hand.
class StartedGameTest : public GameControllerTest {
protected:
    // The game starts with no configure step, so a test that needs its own save file or settings
    // before waking should derive from GameControllerTest and call Start itself.
    void SetUp() override {
        GameControllerTest::SetUp();
        scene = Start();
        game = scene.game;
        // Fetched after Start, once the controller has woken and run its first frame.
        save = GameController::GameSave();
    }
    FarmScene scene;
    GameController* game = nullptr;
    std::shared_ptr<FarmSave> save;
};

}  // namespace pf::test
