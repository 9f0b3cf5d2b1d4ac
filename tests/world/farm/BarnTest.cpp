// Barns with their workers in small worlds: a hired worker's whole cycle on the virtual clock,
// the stock capped at the capacity, the hand-over's pet and skin factors, a process killed in
// the middle of a hand-over, the touch gate of the worker popup, its ad gates and the catch-up
// of a sleeping section.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/WorkerController.h"
#include "core/FieldSave.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/scene/SceneFile.h"
#include "monetisation/SimulatedVornSdk.h"
#include "tests/world/farm/WorldFixture.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/PopupWorker.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::Vector3;

namespace pf::test {
namespace {

// The player's touch of the barn every physics step while `touching`.
class Toucher : public engine::Behaviour {
public:
    engine::Ref<Barn> barn;
    bool touching = true;
    void FixedUpdate() override {
        GameController* game = GameController::Instance();
        if (touching && barn && game && game->Player) barn->Interact(game->Player->gameObject());
    }
};

class BarnTest : public WorldTest {
protected:
    // A barn at the top, the open parcel below it, a ripe corn patch of two parcels below that;
    // the barn's first worker serves the patch.
    TinyMap Farm(bool belowOpen = true) {
        TinyMap m;
        m.rows = {"SS", belowOpen ? "SS" : ".S", "CC"};
        m.top = 0;
        m.start = Vector3(9, 0, -9);
        TinyBarn barn;
        barn.workers = {{0, -2}};
        m.barns[{0, 0}] = barn;
        return m;
    }
    // Seeds the patch ripe and the first worker hired at `level`.
    void SeedHired(int level = 0) {
        auto world = Seed().GetWorldSave(0, true);
        world->Fields.push_back(std::make_shared<FieldSave>("Field_Corn_0_-2", static_cast<int>(Field::State::Harvest)));
        auto record = world->GetBarnSave("Barn_0_0", true);
        record->WorkersUpgradesIndexes[0] = level;
    }
    Barn* Load(const TinyMap& m) {
        LoadTiny(m);
        Barn* barn = ParcelAt(0, 0)->Barn.Get();
        EXPECT_TRUE(barn && barn->IsInitialized());
        return barn;
    }
    int Stock(Barn* barn) { return barn->PurseDico().Count(Crop("Corn")); }
    void SetStock(Barn* barn, int count) {
        CropInventory stock;
        stock.Set(Crop("Corn"), count);
        barn->SetPurseDico(stock);
        barn->AddToBarn(Crop("Corn"), 0);
    }
    Toucher* TouchBarn(Barn* barn) {
        auto* t = engine::GameObject::Create("Toucher")->AddComponent<Toucher>();
        t->barn = barn;
        return t;
    }
};

TEST_F(BarnTest, AHiredWorkerHarvestsDeliversUpToTheCapacityThenWaitsForTheHandOver) {
    SeedHired();
    Barn* barn = Load(Farm());
    game->BarnMinCapacity = game->BarnMaxCapacity = 70;
    WorkerController* worker = barn->Workers[0].Get();
    ASSERT_TRUE(worker && worker->gameObject()->activeSelf());
    EXPECT_EQ(worker->BaseSpeed, Barn::GetWorkerSpeedCapacityAtLevel(0, 0));
    const Vector3 spawn = worker->transform()->Position();

    // Walks to the field, fills its purse of 50, carries it to the barn and unloads it.
    ASSERT_TRUE(StepWhile([&] { return Stock(barn) == 0; }, 60));
    EXPECT_EQ(Stock(barn), 50);
    EXPECT_EQ(worker->Purse(), 0);
    EXPECT_EQ(barn->Save->Crops[0], 50);
    // 1.25 s after arriving it goes back to work.
    EXPECT_EQ(worker->State, WorkerController::StateMachine::JoiningBarn);
    RunFor(1.3);
    EXPECT_NE(worker->State, WorkerController::StateMachine::JoiningBarn);

    // The next purse fills the stock to the capacity; the rest is lost. The worker then waits
    // at its field and is never sent back by the anti-stuck check.
    ASSERT_TRUE(StepWhile([&] { return worker->State != WorkerController::StateMachine::WaitingForInput; }, 90));
    EXPECT_EQ(Stock(barn), 70);
    Step(2);
    const Vector3 waiting = worker->transform()->Position();
    RunFor(12);
    EXPECT_EQ(worker->State, WorkerController::StateMachine::WaitingForInput);
    EXPECT_EQ(worker->transform()->Position(), waiting);
    EXPECT_NE(waiting, spawn);

    // The bubble shows only while the farmer is within about 6.32 units.
    engine::GameObject* bubbleRoot = engine::SceneFile::InstantiateTemplate("Actors/MerchandBubble");
    MerchandBubble* bubble = bubbleRoot ? bubbleRoot->GetComponentInChildren<MerchandBubble>(true) : nullptr;
    ASSERT_TRUE(bubble);
    UIController::Instance()->Bubble = bubble;
    scene.player->transform()->SetPosition(waiting + Vector3(6.5f, 0, 0));
    Step(2);
    EXPECT_FALSE(worker->IsShowingBubble());
    scene.player->transform()->SetPosition(waiting + Vector3(6, 0, 0));
    Step(2);
    EXPECT_TRUE(worker->IsShowingBubble());

    // The hand-over empties the barn; 1.5 s later the worker resumes.
    barn->TransferToPlayer();
    EXPECT_EQ(Stock(barn), 0);
    EXPECT_EQ(Inventory("Corn"), 70);
    RunFor(1.4);
    EXPECT_EQ(worker->State, WorkerController::StateMachine::WaitingForInput);
    RunFor(0.2);
    EXPECT_NE(worker->State, WorkerController::StateMachine::WaitingForInput);
    EXPECT_TRUE(barn->IsEmpty());
    // It harvests what is left, seeds, waters and harvests the patch again, and delivers.
    ASSERT_TRUE(StepWhile([&] { return Stock(barn) == 0; }, 300));
}

TEST_F(BarnTest, TheHandOverCreditsTheStockWithThePetAndSkinFactors) {
    struct Case {
        const char* name;
        std::vector<std::string> pets;
        float skinBonus;   // the worn skin's barn bonus
        bool cellFirst;    // the strip already has a corn cell
        int stock, expected;
    };
    const Case cases[] = {
        {"plain", {}, 0, true, 10, 10},
        {"dog", {"Dog"}, 0, true, 10, 13},
        {"nian shou", {"NianShou"}, 0, true, 10, 12},
        {"both pets", {"Dog", "NianShou"}, 0, true, 10, 15},
        {"skin", {}, 0.2f, true, 10, 12},
        // One unit goes in at once for the strip's cell; the factors apply to the other nine.
        {"both pets, no cell yet", {"Dog", "NianShou"}, 0, false, 10, 1 + 14},
        {"skin and dog", {"Dog"}, 0.5f, true, 7, 10 + 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SeedHired();
        for (const auto& pet : c.pets) Seed().UnlockPet(pet);
        Barn* barn = Load(Farm());
        SkinItem item;
        item.prefabName = "Rancher";
        item.isCornAdd = c.skinBonus > 0;
        item.cornAddValue = c.skinBonus;
        scene.skins->skinItems = {item};
        scene.skins->RefreshMultiplier("Rancher");
        if (c.cellFirst) game->AddToInventory(Crop("Corn"), 5, false);
        const int before = Inventory("Corn");
        SetStock(barn, c.stock);
        barn->TransferToPlayer();
        EXPECT_EQ(Inventory("Corn") - before, c.expected);
        EXPECT_EQ(Stock(barn), 0);
        EXPECT_EQ(barn->Save->Crops[0], 0);
        // The show runs on; nothing more is added.
        RunFor(2.5);
        EXPECT_EQ(Inventory("Corn") - before, c.expected);
        EndScene(true);
    }
}

// The game saves in the middle of a hand-over (a world change or the exit prompt saves) and the
// process is killed: the save holds the units once, in the inventory.
TEST_F(BarnTest, AProcessKilledDuringTheHandOverLosesNothing) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SeedHired();
        Barn* barn = Load(Farm());
        SetStock(barn, 40);
        game->SaveGame();
        barn->TransferToPlayer();
        RunFor(0.5);
        game->SaveGame();
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended otherwise";
    auto root = ReadSaveFile();
    ASSERT_TRUE(root && root->GameSave);
    auto world = root->GameSave->GetWorldSave(0, false);
    ASSERT_TRUE(world);
    auto record = world->GetBarnSave("Barn_0_0", false);
    ASSERT_TRUE(record);
    int inventory = 0;
    for (const auto& crop : world->Crops)
        if (crop && crop->Name == "Corn") inventory += crop->Amount;
    EXPECT_EQ(record->Crops[0], 0);
    EXPECT_EQ(inventory, 40);
}

TEST_F(BarnTest, ThePopupOpensAtAnEmptyBarnOnlyFromAnOpenParcelBelowAndStaysShutAfterTheCross) {
    {
        SeedHired();
        Barn* barn = Load(Farm(false));
        SetStock(barn, 5);
        TouchBarn(barn);
        RunFor(1);
        EXPECT_EQ(Stock(barn), 5);
        EXPECT_FALSE(scene.workerPopup->IsOpened());
        EndScene(true);
    }
    Barn* barn = Load(Farm());
    Toucher* toucher = TouchBarn(barn);
    Step(2);
    PopupWorker* popup = scene.workerPopup;
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->CurrentBarn(), barn);
    // No worker yet: three worker lines, no capacity line; the lines whose worker cannot reach
    // a field (slots 2 and 3 have none) stay closed.
    EXPECT_FALSE(popup->Lines[3]->gameObject()->activeSelf());
    EXPECT_EQ(popup->Panel->SizeDelta().y, 580);
    EXPECT_TRUE(popup->Lines[0]->UpgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->Lines[1]->UpgradeButton->gameObject()->activeSelf());

    popup->OnCloseButtonClicked();
    RunFor(1);
    EXPECT_FALSE(popup->IsOpened());
    // Stepping off for more than half a second, then back on, opens it again.
    toucher->touching = false;
    RunFor(0.7);
    toucher->touching = true;
    Step(2);
    EXPECT_TRUE(popup->IsOpened());
    // Leaving closes it half a second later.
    toucher->touching = false;
    RunFor(0.6);
    EXPECT_FALSE(popup->IsOpened());
}

TEST_F(BarnTest, EveryFourthWorkerStepIsAVideoAndTheMaxedLineShowsMaxed) {
    Barn* barn = Load(Farm());
    game->UseAdOnThirdWorker = false;
    game->AddMoney(HugeNumber(1e6));
    TouchBarn(barn);
    Step(2);
    PopupWorker* popup = scene.workerPopup;
    ASSERT_TRUE(popup->IsOpened());
    BarnUpgradeLine* line = popup->Lines[0].Get();
    std::vector<bool> gated;
    for (int step = 0; step < 20; ++step) {
        popup->OnUpgradeButtonClicked(0);
        gated.push_back(barn->Save->UpgradeIsAd[0]);
    }
    // Hired, then the steps out of levels 3, 7, 11, 15 and 19 are videos.
    for (int level = 0; level < 20; ++level) EXPECT_EQ(gated[static_cast<size_t>(level)], (level + 1) % 4 == 0) << level;
    EXPECT_EQ(barn->Save->WorkersUpgradesIndexes[0], 19);
    // At its last level the line shows maxed, not a video that would lift it past the last.
    EXPECT_EQ(line->Type(), BarnUpgradeLine::BehaviourType::Regular);
    EXPECT_TRUE(line->MaxedText->gameObject()->activeSelf());
    EXPECT_FALSE(line->UpgradeButton->gameObject()->activeSelf());
    EXPECT_EQ(barn->Workers[0]->Level, 19);
    EXPECT_FLOAT_EQ(barn->Workers[0]->BaseSpeed, Barn::GetWorkerSpeedCapacityAtLevel(19, 0));
}

// A worker step paid by a video lands on its barn though the popup went while the video played
// (the farmer stepped off meanwhile); the capacity line names the capacity.
TEST_F(BarnTest, AVideoStepLandsThoughThePopupClosedWhileTheVideoPlayed) {
    SimulatedVornSdk::Settings().ready = true;
    SimulatedVornSdk::Settings().showSeconds = 2;
    SeedHired(2);
    Seed().GetWorldSave(0, true)->GetBarnSave("Barn_0_0", true)->UpgradeIsAd[0] = true;
    Barn* barn = Load(Farm());
    Toucher* toucher = TouchBarn(barn);
    RunFor(0.5);
    PopupWorker* popup = scene.workerPopup;
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->Lines[3]->Title->text().find("{0}"), std::string::npos) << popup->Lines[3]->Title->text();
    EXPECT_NE(popup->Lines[3]->Title->text().find(std::to_string(barn->Capacity())), std::string::npos);
    BarnUpgradeLine* line = popup->Lines[0].Get();
    ASSERT_NE(line->Type(), BarnUpgradeLine::BehaviourType::Regular);
    line->OnButtonClicked();
    toucher->touching = false;
    RunFor(0.7);
    EXPECT_FALSE(popup->IsOpened());
    RunFor(3);
    EXPECT_EQ(barn->Save->WorkersUpgradesIndexes[0], 3);
    EXPECT_EQ(barn->Workers[0]->Level, 3);
}

// The barn's section falls asleep in the middle of a step that takes time: the worker's rest
// after unloading, the barn's hand-over. Each still ends, and the cycle goes on on waking.
TEST_F(BarnTest, ASectionFallingAsleepMidStepLeavesNoStepHanging) {
    SeedHired();
    Barn* barn = Load(Farm());
    game->BarnMinCapacity = game->BarnMaxCapacity = 100;
    WorkerController* worker = barn->Workers[0].Get();
    WorldSection* section = Section("Farm_1");
    ASSERT_TRUE(worker && section);

    // Asleep during the unload's rest.
    ASSERT_TRUE(StepWhile([&] { return Stock(barn) == 0; }, 60));
    ASSERT_TRUE(worker->IsTransfering());
    section->SetAwake(false);
    RunFor(2);
    section->SetAwake(true);
    ASSERT_TRUE(StepWhile([&] { return Stock(barn) < 100; }, 120)) << "the worker no longer unloads";
    ASSERT_TRUE(StepWhile([&] { return worker->State != WorkerController::StateMachine::WaitingForInput; }, 60));

    // Asleep during the hand-over: the barn can be collected again and the waiting worker resumes.
    barn->TransferToPlayer();
    section->SetAwake(false);
    RunFor(2);
    section->SetAwake(true);
    Step();
    EXPECT_FALSE(barn->IsTransferingToPlayer());
    EXPECT_TRUE(barn->IsEmpty());
    EXPECT_NE(worker->State, WorkerController::StateMachine::WaitingForInput);
    SetStock(barn, 30);
    const int before = Inventory("Corn");
    barn->TransferToPlayer();
    EXPECT_EQ(Inventory("Corn") - before, 30);
}

// A worker unloading during the hand-over's show: the barn is not marked empty at its end, so
// the next touch hands those units over instead of opening the popup.
TEST_F(BarnTest, UnitsArrivingDuringTheHandOverAreCollectedNext) {
    SeedHired();
    Barn* barn = Load(Farm());
    SetStock(barn, 10);
    barn->TransferToPlayer();
    RunFor(0.5);
    barn->AddToBarn(Crop("Corn"), 5);
    RunFor(1.5);
    EXPECT_FALSE(barn->IsTransferingToPlayer());
    EXPECT_FALSE(barn->IsEmpty());
    const int before = Inventory("Corn");
    TouchBarn(barn);
    Step(2);
    EXPECT_EQ(Inventory("Corn") - before, 5);
    EXPECT_FALSE(scene.workerPopup->IsOpened());
}

// Stuck for three checks, a worker goes back to its spawn point with what it carries; with a full
// purse it heads for the barn again and delivers it.
TEST_F(BarnTest, TheAntiStuckResetKeepsThePurse) {
    SeedHired();
    Barn* barn = Load(Farm());
    game->BarnMinCapacity = game->BarnMaxCapacity = 1000;
    WorkerController* worker = barn->Workers[0].Get();
    ASSERT_TRUE(worker);
    const Vector3 spawn = worker->transform()->Position();
    ASSERT_TRUE(StepWhile([&] { return worker->State != WorkerController::StateMachine::Cultivating; }, 30));
    const float speed = worker->BaseSpeed;
    worker->SetSpeed(0);
    worker->IncreasePurseQuantity(worker->PurseCapacity());
    ASSERT_EQ(worker->State, WorkerController::StateMachine::JoiningBarn);
    const Vector3 stuckAt = worker->transform()->Position();
    ASSERT_GT((stuckAt - spawn).Magnitude(), 2);
    ASSERT_TRUE(StepWhile([&] { return (worker->transform()->Position() - stuckAt).Magnitude() < 1; }, 20));
    EXPECT_LT((worker->transform()->Position() - spawn).Magnitude(), 0.01f);
    // Its spawn point is beside the barn's docking spot: the purse it kept goes in.
    worker->SetSpeed(speed);
    ASSERT_TRUE(StepWhile([&] { return Stock(barn) == 0; }, 10)) << "the purse was lost";
    EXPECT_EQ(Stock(barn), worker->PurseCapacity());
}

// Where no parcel path leads to the barn, a worker with a full purse heads straight for the
// docking spot.
TEST_F(BarnTest, AWorkerWithNoPathToTheBarnHeadsForTheDockingSpot) {
    struct Case {
        const char* where;
        Vector3 at;
    };
    const Case cases[] = {
        {"on the barn's own parcel", Vector3(3, 0, 4)},
        {"off every parcel", Vector3(-40, 0, -40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        SeedHired();
        Barn* barn = Load(Farm());
        WorkerController* worker = barn->Workers[0].Get();
        ASSERT_TRUE(worker && barn->DockingSpot);
        Step();
        worker->transform()->SetPosition(c.at);
        if (engine::Rigidbody* body = worker->Rigidbody.Get()) body->SetPosition(c.at);
        worker->IncreasePurseQuantity(worker->PurseCapacity());
        ASSERT_EQ(worker->Path().size(), 1u);
        EXPECT_EQ(worker->Path().front(), barn->DockingSpot->Position());
        Step(3);
        EndScene(true);
    }
}

// A price list shorter than the levels it is read at: its last price stands for the rest; an
// empty list gives no price and the popup's line stays closed.
TEST_F(BarnTest, ShortPriceListsStandOnTheirLastPrice) {
    TinyMap m = Farm();
    m.barns[{0, 0}].workers = {{0, -2}, {1, -2}};
    Barn* barn = Load(m);
    barn->Worker1Prices = {HugeNumber(10), HugeNumber(20)};
    barn->Worker2Prices = {};
    barn->BarnPrices = {HugeNumber(7)};
    struct Case {
        int worker, level;
        double expected;
    };
    const Case cases[] = {{0, -1, 10}, {0, 0, 20}, {0, 12, 20}, {1, -1, -1}, {1, 3, -1}, {3, 0, -1}, {-1, 0, -1}};
    for (const Case& c : cases) {
        engine::ScopedLogCapture quiet;
        EXPECT_EQ(barn->GetWorkerPriceAtLevel(c.worker, c.level), HugeNumber(c.expected)) << c.worker << " " << c.level;
    }
    {
        engine::ScopedLogCapture quiet;
        EXPECT_EQ(barn->GetBarnCapacityPriceAtLevel(0), HugeNumber(7));
        EXPECT_EQ(barn->GetBarnCapacityPriceAtLevel(40), HugeNumber(7));
    }
    // Worker 2 could farm, but has no price.
    TouchBarn(barn);
    Step(2);
    PopupWorker* popup = scene.workerPopup;
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_TRUE(popup->Lines[0]->UpgradeButton->gameObject()->activeSelf());
    EXPECT_FALSE(popup->Lines[1]->UpgradeButton->gameObject()->activeSelf());
}

// A hired worker at level 5 fills 27.5 units a minute: a section asleep for an hour gets 1650,
// one asleep for three hours the capped 7200 s, 3300.
TEST_F(BarnTest, ASleepingSectionsBarnCatchesUpAnHourAndIsCappedAtTwoHours) {
    for (double away : {3600.0, 3 * 3600.0}) {
        SCOPED_TRACE(away);
        SeedHired(5);
        TinyMap m = Farm();
        m.rows = {"SS" + std::string(18, ' ') + "S", "SS", "CC"};
        m.sections = {{"Barn_1", 0}, {"Middle_2", 10}, {"Far_3", 20}};
        m.start = Vector3(123, 0, 3);
        Barn* barn = Load(m);
        game->BarnMinCapacity = game->BarnMaxCapacity = 100000;
        Step();
        WorldSection* section = Section("Barn_1");
        ASSERT_FALSE(section->IsAwake());
        engine::Clock::Advance(away);
        scene.player->transform()->SetPosition(Vector3(9, 0, 3));
        Step(2);
        EXPECT_TRUE(section->IsAwake());
        EXPECT_EQ(Stock(barn), away > 7200 ? 3300 : 1650);
        EndScene(true);
    }
}

}  // namespace
}  // namespace pf::test
