// Farm animals in a small farm: their product on its cycle, running from a moving farmer, the
// catch within reach once the mini-games' cool-down is over, the product's count, a process
// killed before the product falls, the sheep's fleece and the hive.
#include <gtest/gtest.h>

#include <string>

#include "actors/AnimalController.h"
#include "actors/Beehive.h"
#include "actors/PlayerController.h"
#include "actors/SheepController.h"
#include "core/AnimalSave.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "world/Drop.h"
#include "tests/actors/ActorTest.h"
#include "world/Parcel.h"

using engine::Vector3;

namespace pf::test {
namespace {

class AnimalsTest : public ActorTest {
protected:
    // The start's parcel with a chicken east, a sheep west and a static hive south.
    void StartFarm() {
        TinyMap map;
        map.rows = {"SSS", " S "};
        map.left = -1;
        map.top = -3;
        map.contents = {{{1, -3}, "Chicken"}, {{-1, -3}, "Sheep"}, {{0, -4}, "Beehive"}};
        StartTiny(map);
    }
    AnimalController* Chicken() { return ParcelAt(1, -3)->Animal.Get(); }
    SheepController* Sheep() { return dynamic_cast<SheepController*>(ParcelAt(-1, -3)->Animal.Get()); }
    Beehive* Hive() { return dynamic_cast<Beehive*>(ParcelAt(0, -4)->Animal.Get()); }
    int Stock(const std::string& crop) { return game->Inventory.Count(Crop(crop)); }
    void Wait(double seconds) {
        engine::Clock::Advance(seconds);
        Step();
    }
};

TEST_F(AnimalsTest, AnAnimalIsReadyOnceItsCropsCycleHasPassedSinceItsLastCollection) {
    StartFarm();
    AnimalController* chicken = Chicken();
    ASSERT_TRUE(chicken && chicken->Loot);
    // A new animal has no record yet: it is ready at once.
    EXPECT_TRUE(chicken->ReadyToCollect());
    chicken->DropLoot(0);
    Step(2);
    EXPECT_FALSE(chicken->ReadyToCollect());
    const auto eta = chicken->GetETA();
    ASSERT_TRUE(eta);
    EXPECT_NEAR((*eta - engine::DateTime::Now()).TotalSeconds(), 30, 0.1);
    Wait(29);
    EXPECT_FALSE(chicken->ReadyToCollect());
    Wait(2);
    EXPECT_TRUE(chicken->ReadyToCollect());
}

TEST_F(AnimalsTest, AWalkingFarmerMakesAnAnimalRunAStillOneDoesNot) {
    StartFarm();
    AnimalController* chicken = Chicken();
    // A farmer standing still touches it without effect.
    chicken->Interact(Farmer().gameObject());
    EXPECT_NE(chicken->State, AnimalController::StateMachine::Fleeing);
    // Walking into it sends it off; it stops after its three seconds.
    const Vector3 at = chicken->transform()->Position();
    WalkTo(Farmer(), Vector3(at.x - 1, 0, at.z), 0.3f, 120);
    EXPECT_EQ(chicken->State, AnimalController::StateMachine::Fleeing);
    RunFor(3.5);
    EXPECT_NE(chicken->State, AnimalController::StateMachine::Fleeing);
}

// The farmer is put beside the fleeing chicken: within about 1.73 units it is caught (it has no
// game, so its eggs drop at once), unless a mini-game ended less than five seconds ago.
TEST_F(AnimalsTest, AFleeingAnimalIsCaughtWithinReachOnceTheCoolDownIsOver) {
    struct Case {
        const char* name;
        float distance;
        float sinceLastGame;
        bool caught;
    };
    for (const Case c : {Case{"near", 1.65f, 100, true}, Case{"too far", 1.8f, 100, false},
                         Case{"cooling down", 1.65f, 4.5f, false}, Case{"cool-down over", 1.65f, 5.1f, true}}) {
        SCOPED_TRACE(c.name);
        StartFarm();
        AnimalController* chicken = Chicken();
        chicken->Flee(false);
        Farmer().LastMiniGameCompleted = engine::Time::Now() - c.sinceLastGame;
        Farmer().transform()->SetPosition(chicken->transform()->Position() - Vector3(c.distance, 0, 0));
        if (auto* body = Farmer().Rigidbody.Get()) body->SetPosition(Farmer().transform()->Position());
        Step();
        EXPECT_EQ(!chicken->ReadyToCollect(), c.caught);
        RunFor(3);
        const auto& amount = Crop("Egg")->DropAmount;
        if (c.caught) {
            EXPECT_GE(Stock("Egg"), amount.Min);
            EXPECT_LE(Stock("Egg"), amount.Max);
        } else {
            EXPECT_EQ(Stock("Egg"), 0);
        }
        EndScene(true);
    }
}

TEST_F(AnimalsTest, AnAnimalWhoseGameCannotBeMadeStillGivesItsProduct) {
    StartFarm();
    AnimalController* chicken = Chicken();
    chicken->MiniGame = engine::TemplateRef{"MiniGames/NoSuchGame"};
    engine::ScopedLogCapture log;
    chicken->Flee(false);
    Farmer().transform()->SetPosition(chicken->transform()->Position() - Vector3(1.5f, 0, 0));
    if (auto* body = Farmer().Rigidbody.Get()) body->SetPosition(Farmer().transform()->Position());
    Step();
    EXPECT_FALSE(chicken->ReadyToCollect());
    RunFor(3);
    EXPECT_GE(Stock("Egg"), Crop("Egg")->DropAmount.Min);
}

TEST_F(AnimalsTest, EachUnitOfProductIsMultipliedByTheSavesLootMultiplier) {
    Seed().AnimalLootMultiplier = 2;
    StartFarm();
    Chicken()->DropLoot(0, nullptr, true);
    RunFor(4);
    EXPECT_EQ(Stock("Egg"), 2 * Crop("Egg")->DropAmount.Max);
}

// The collection is written when the product falls: a process killed between the catch and
// the fall finds the animal ready again instead of losing its product.
TEST_F(AnimalsTest, AProcessKilledBeforeTheProductFallsKeepsIt) {
    StartFarm();
    AnimalController* chicken = Chicken();
    chicken->DropLoot(1);
    Step();
    EXPECT_FALSE(chicken->ReadyToCollect());
    game->SaveGame();
    EXPECT_EQ(chicken->SpecificSaveThisAnimalSave()->LastCollectTime, engine::DateTime::MinValue());
    EndScene();
    StartFarm();
    EXPECT_TRUE(Chicken()->ReadyToCollect());
    // Once it falls the record follows and is saved.
    Chicken()->DropLoot(1);
    RunFor(1.2);
    EndScene();
    StartFarm();
    EXPECT_FALSE(Chicken()->ReadyToCollect());
}

// The product is credited and saved with the collection, before it is shown falling.
TEST_F(AnimalsTest, TheSavedCollectionHoldsItsProduct) {
    Seed().AnimalLootMultiplier = 2;
    StartFarm();
    Chicken()->DropLoot(0, nullptr, true);
    Step();
    auto file = ReadSaveFile();
    ASSERT_TRUE(file);
    auto world = file->GameSave->GetWorldSave(0, false);
    ASSERT_TRUE(world);
    bool collected = false;
    for (const auto& a : world->Animals)
        if (a->Name == Chicken()->gameObject()->Name()) collected = a->LastCollectTime != engine::DateTime::MinValue();
    EXPECT_TRUE(collected);
    int eggs = 0;
    for (const auto& c : world->Crops)
        if (c->Name == "Egg") eggs += c->Amount;
    EXPECT_EQ(eggs, 2 * Crop("Egg")->DropAmount.Max);
}

// However much an animal gives, a handful of pick-ups shows it and the whole amount is paid.
TEST_F(AnimalsTest, AHugeProductIsPaidWholeAndShownInAHandfulOfDrops) {
    const auto egg = Crop("Egg");
    // The definition is shared by the whole run: it gets its range back whatever happens.
    struct Kept {
        std::shared_ptr<CropData> crop;
        Range range;
        ~Kept() { crop->DropAmount = range; }
    } kept{egg, egg->DropAmount};
    egg->DropAmount = Range(100000, 100000);
    StartFarm();
    Chicken()->DropLoot(0, nullptr, true);
    Step();
    EXPECT_EQ(Stock("Egg"), 100000);
    EXPECT_LE(engine::SceneManager::Instance().FindObjectsOfType<Drop>().size(), static_cast<size_t>(Drop::MaxShownDrops));
    RunFor(3);
    EXPECT_EQ(Stock("Egg"), 100000);
}

TEST_F(AnimalsTest, TheSheepWearsItsFleeceOnlyWhileItsWoolIsReady) {
    StartFarm();
    SheepController* sheep = Sheep();
    ASSERT_TRUE(sheep && sheep->Renderer);
    Step();
    EXPECT_TRUE(sheep->HasWool());
    EXPECT_EQ(sheep->Renderer->Shape(), sheep->SheepWithFurr);
    sheep->DropLoot(0);
    Step(2);
    EXPECT_FALSE(sheep->HasWool());
    EXPECT_EQ(sheep->Renderer->Shape(), sheep->SheepWithoutFurr);
    Wait(31);
    EXPECT_TRUE(sheep->HasWool());
}

TEST_F(AnimalsTest, TheHiveNeverMovesOrRunsAndGivesItsHoneyToTheFarmersTouch) {
    StartFarm();
    Beehive* hive = Hive();
    ASSERT_TRUE(hive && hive->IsStatic && !hive->Honeys.empty());
    const Vector3 at = hive->transform()->Position();
    hive->Flee(true);
    RunFor(10);
    EXPECT_EQ(hive->transform()->Position(), at);
    EXPECT_NE(hive->State, AnimalController::StateMachine::Fleeing);
    EXPECT_TRUE(hive->Honeys[0]->activeSelf());
    hive->Interact(Farmer().gameObject());
    RunFor(3);
    const auto& amount = Crop("Honey")->DropAmount;
    EXPECT_GE(Stock("Honey"), amount.Min);
    EXPECT_LE(Stock("Honey"), amount.Max);
    EXPECT_FALSE(hive->Honeys[0]->activeSelf());
    // Not ready: a second touch gives nothing.
    const int paid = Stock("Honey");
    hive->Interact(Farmer().gameObject());
    RunFor(3);
    EXPECT_EQ(Stock("Honey"), paid);
}

// A bonus animal passing by carries coins instead of a product: caught, it offers them for a
// video (the offer is declined until the watch-to-earn screen comes) and runs off without
// paying; once no camera sees it, from five seconds on, it goes.
TEST_F(AnimalsTest, APassingAnimalOffersItsCoinsAndLeavesOnceUnseen) {
    StartFarm();
    const int before = AnimalController::PassingByAnimalCount();
    engine::GameObject* go = engine::SceneFile::InstantiateTemplate("World/Chicken");
    ASSERT_TRUE(go);
    auto* pig = go->GetComponent<AnimalController>();
    pig->IsPassingByAnimal = true;
    pig->Loot = nullptr;
    pig->CashBonus = HugeNumber(100);
    go->transform()->SetPosition(Farmer().transform()->Position() + Vector3(4, 0, 0));
    Step();
    EXPECT_EQ(AnimalController::PassingByAnimalCount(), before + 1);
    EXPECT_TRUE(pig->ReadyToCollect());
    engine::Ref<AnimalController> ref(pig);
    const HugeNumber coins = game->CurrencyAmount();
    pig->Flee(false);
    Farmer().transform()->SetPosition(pig->transform()->Position() - Vector3(1, 0, 0));
    if (auto* body = Farmer().Rigidbody.Get()) body->SetPosition(Farmer().transform()->Position());
    Step();
    RunFor(1);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(pig->ReadyToCollect());
    EXPECT_EQ(pig->State, AnimalController::StateMachine::Fleeing);
    EXPECT_EQ(game->CurrencyAmount(), coins);
    // Nothing draws in this scene, so nothing sees it: it goes at five seconds.
    RunFor(4.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(AnimalController::PassingByAnimalCount(), before);
}

}  // namespace
}  // namespace pf::test
