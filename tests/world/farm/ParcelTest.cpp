#include <gtest/gtest.h>

#include "core/WorldSave.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/ParcelPriceController.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

namespace pf::test {
namespace {

// The player standing somewhere, paying into a parcel every physics step while `paying`.
class Payer : public engine::Behaviour {
public:
    engine::Ref<Parcel> target;
    bool paying = true;
    void FixedUpdate() override {
        if (paying && target) target->Interact(gameObject());
    }
};

class ParcelTest : public WorldTest {
protected:
    // Start land on the left, the parcel to buy at (1, -2).
    TinyMap Map(double price = 30, int inflation = 1) {
        TinyMap m;
        m.rows = {"S..", "S.."};
        m.top = -2;
        m.inflation = inflation;
        m.prices[{1, -2}] = price;
        return m;
    }
    Payer* StandOn(Parcel* p) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->SetTag("Leader");
        go->SetLayer(WorldLayers::Skin);
        go->transform()->SetPosition(p->transform()->Position() + engine::Vector3(0, 1, 0));
        go->AddComponent<engine::BoxCollider>();
        auto* payer = go->AddComponent<Payer>();
        payer->target = p;
        return payer;
    }
    std::shared_ptr<WorldSave> Save() { return game.save->GetWorldSave(0, true); }
    HugeNumber Balance() { return Save()->Balance; }
};

TEST_F(ParcelTest, APriceIsPaidInSeveralTouchesAndUnlocksExactlyAtIt) {
    struct Case {
        double price;
        int inflation;
        int bought;
        double expected;
    };
    const Case cases[] = {{30, 1, 0, 30}, {30, 3, 0, 90}, {30, 3, 19, 90}, {30, 3, 20, 45}, {1000, 2, 25, 1000}, {7, 1, 20, 3.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "price " << c.price << " inflation " << c.inflation << " bought " << c.bought);
        ParcelPriceController::SetCurrentIndex(c.bought);
        Save()->Balance = HugeNumber(5000);
        LoadTiny(Map(c.price, c.inflation));
        Parcel* p = ParcelAt(1, -2);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->UnlockPriceWithInflation(), HugeNumber(c.expected));
        Payer* payer = StandOn(p);
        int frames = 0;
        bool sawPartPayment = false;
        while (p->IsLocked && frames < 3000) {
            payer->paying = (frames % 40) < 30;  // the player steps off now and then
            Step();
            ++frames;
            if (p->IsLocked && p->WalletAmount() > HugeNumber(0)) {
                sawPartPayment = true;
                EXPECT_LT(p->WalletAmount(), p->UnlockPriceWithInflation());
                EXPECT_NEAR((Balance() + p->WalletAmount()).ToLossyDouble(), 5000, 1e-6);
            }
        }
        EXPECT_FALSE(p->IsLocked);
        EXPECT_TRUE(sawPartPayment);
        EXPECT_NEAR(Balance().ToLossyDouble(), 5000 - c.expected, 1e-6);
        EXPECT_EQ(Save()->GetWalletForParcel(p->Index(), false), nullptr);
        EXPECT_TRUE(Save()->IsParcelUnlocked(p->Index()));
        EXPECT_EQ(ParcelPriceController::CurrentIndex(), c.bought + 1);
        // Nothing more is taken once it is bought.
        Step(10);
        EXPECT_NEAR(Balance().ToLossyDouble(), 5000 - c.expected, 1e-6);
        engine::SceneManager::Instance().Reset();
        game.save = std::make_shared<FarmSave>();
        WorldController::WorldIsInitialized = false;
    }
}

TEST_F(ParcelTest, TheStepGrowsEveryTwoSecondsOfPayingAndAGapResetsIt) {
    Save()->Balance = HugeNumber(1e12);
    LoadTiny(Map(1e6));
    Parcel* p = ParcelAt(1, -2);
    Payer* payer = StandOn(p);
    Step(2);  // the sign shows, then the first step
    // A quarter of the price a second, per 1/60 s step: 4166.7, rounded to a tenth of a thousand.
    const HugeNumber first = HugeNumber(4.2, 1);
    EXPECT_EQ(p->AmountToGive(), first);
    Step(100);
    EXPECT_EQ(p->AmountToGive(), first);
    Step(30);
    EXPECT_EQ(p->AmountToGive(), first * HugeNumber(3.5));
    payer->paying = false;
    Step();
    payer->paying = true;
    Step();
    EXPECT_EQ(p->AmountToGive(), first);
}

TEST_F(ParcelTest, WithNoCoinsNothingMovesAndTheTickIsSilent) {
    Save()->Balance = HugeNumber(0);
    LoadTiny(Map(100));
    Parcel* p = ParcelAt(1, -2);
    StandOn(p);
    Step(30);
    EXPECT_EQ(p->WalletAmount(), HugeNumber(0));
    EXPECT_TRUE(game.ticks.empty());
    Save()->Balance = HugeNumber(50);
    Step(30);
    ASSERT_FALSE(game.ticks.empty());
    EXPECT_GT(game.ticks.back(), game.ticks.front());
    for (float pitch : game.ticks) {
        EXPECT_GE(pitch, 1.0f);
        EXPECT_LE(pitch, 3.0f);
    }
}

TEST_F(ParcelTest, AMissingLandRequirementShowsTheLandCountAndTakesNothing) {
    TinyMap m = Map(30);
    m.land[{1, -2}] = 5;
    for (int i = 0; i < 4; ++i) Save()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(100 + i, 0));
    Save()->Balance = HugeNumber(1000);
    LoadTiny(m);
    Parcel* p = ParcelAt(1, -2);
    StandOn(p);
    Step(20);
    EXPECT_EQ(p->LockLabel(), "4/5");
    EXPECT_TRUE(p->LockShowsLand());
    EXPECT_EQ(Balance(), HugeNumber(1000));
    Save()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(200, 0));
    Step(2);
    EXPECT_FALSE(p->LockShowsLand());
    EXPECT_LT(Balance(), HugeNumber(1000));
}

TEST_F(ParcelTest, AfterTheHalvingAFullerWalletUnlocksWithoutARefund) {
    Save()->ParcelWallets.push_back(std::make_shared<ParcelWallet>(1, -2, HugeNumber(40)));
    Save()->Balance = HugeNumber(100);
    LoadTiny(Map(60));
    Parcel* p = ParcelAt(1, -2);
    EXPECT_EQ(p->RemainingAmount(), HugeNumber(20));
    ParcelPriceController::SetCurrentIndex(20);
    EXPECT_EQ(p->RemainingAmount(), HugeNumber(0));
    StandOn(p);
    Step(3);
    EXPECT_FALSE(p->IsLocked);
    EXPECT_EQ(Balance(), HugeNumber(100));
}

TEST_F(ParcelTest, OnlySideContactWithUnlockedLandAndUnlockedPrerequisitesOffer) {
    TinyMap m;
    m.rows = {"S..", "S  ", " . "};
    m.top = -2;
    m.deps[{1, -2}] = {{2, -2}};
    LoadTiny(m);
    EXPECT_FALSE(ParcelAt(1, -4)->ShouldShowParcel());  // a corner of the start land only
    EXPECT_FALSE(ParcelAt(1, -2)->ShouldShowParcel());  // beside it, but its prerequisite is locked
    EXPECT_FALSE(ParcelAt(2, -2)->ShouldShowParcel());
    EXPECT_TRUE(game.offered.empty());
    ParcelAt(2, -2)->Unlock(true);
    EXPECT_TRUE(ParcelAt(1, -2)->ShouldShowParcel());
    EXPECT_TRUE(game.offered.count(ParcelAt(1, -2)));
    ParcelAt(1, -2)->Unlock(true);
    EXPECT_FALSE(game.offered.count(ParcelAt(1, -2)));
}

TEST_F(ParcelTest, AnAnimatedUnlockRecordsThePurchaseFirstAndReportsItInOrder) {
    TinyMap m = Map(30);
    m.rows = {"Sc=", "S.."};
    m.tracking[{1, -2}] = "FirstField";
    LoadTiny(m);
    Parcel* field = ParcelAt(1, -2);
    const int saves = game.saves;
    field->Unlock(false);
    EXPECT_TRUE(field->IsInUnlockAnim);
    EXPECT_TRUE(Save()->IsParcelUnlocked(field->Index()));
    EXPECT_EQ(game.saves, saves + 1);
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[0].first, "UnlockPlayTime:FirstField");
    EXPECT_EQ(game.events[1].first, "Unlock:Corn:1_-2");
    EXPECT_EQ(game.sounds, std::vector<std::string>{"ParcelUnlock"});
    EXPECT_TRUE(field->Field->FieldCells.empty());
    RunFor(0.6);
    EXPECT_EQ(field->Field->FieldCells.size(), 25u);
    RunFor(0.6);
    EXPECT_FALSE(field->IsInUnlockAnim);
    EXPECT_EQ(Save()->UnlockedParcels.size(), 1u);

    game.events.clear();
    game.sounds.clear();
    ParcelAt(2, -2)->Unlock(false);
    ASSERT_EQ(game.events.size(), 2u);
    EXPECT_EQ(game.events[0].first, "UnlockBridge2_-2");
    EXPECT_EQ(game.events[1].first, "Unlock:Bridge:2_-2");
    EXPECT_EQ(game.sounds, std::vector<std::string>{"BridgeUnlock"});
}

}  // namespace
}  // namespace pf::test
