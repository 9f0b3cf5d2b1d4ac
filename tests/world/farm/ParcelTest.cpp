#include <gtest/gtest.h>

#include <algorithm>

#include "core/GameController.h"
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
#include "world/WorldSection.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"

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
    // The seed's world record before the start, the game's after.
    std::shared_ptr<WorldSave> Record() { return game ? WorldRecord() : Seed().GetWorldSave(0, true); }
    HugeNumber Balance() { return Record()->Balance; }
    // The design events about unlocks, in order.
    std::vector<std::string> UnlockEvents() {
        std::vector<std::string> out;
        for (const auto& e : DesignEvents(log))
            if (e.find("Unlock") != std::string::npos || e.find("bridge") != std::string::npos) out.push_back(e);
        return out;
    }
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
        Record()->Balance = HugeNumber(5000);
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
        EXPECT_EQ(Record()->GetWalletForParcel(p->Index(), false), nullptr);
        EXPECT_TRUE(Record()->IsParcelUnlocked(p->Index()));
        EXPECT_EQ(ParcelPriceController::CurrentIndex(), c.bought + 1);
        // Nothing more is taken once it is bought.
        Step(10);
        EXPECT_NEAR(Balance().ToLossyDouble(), 5000 - c.expected, 1e-6);
        EndScene(true);
    }
}

TEST_F(ParcelTest, TheStepGrowsEveryTwoSecondsOfPayingAndAGapResetsIt) {
    Record()->Balance = HugeNumber(1e12);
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
    Record()->Balance = HugeNumber(0);
    LoadTiny(Map(100));
    ListenToSounds();
    Parcel* p = ParcelAt(1, -2);
    StandOn(p);
    Step(30);
    EXPECT_EQ(p->WalletAmount(), HugeNumber(0));
    EXPECT_TRUE(Ticks().empty());
    game->AddMoney(HugeNumber(50));
    Step(30);
    const std::vector<float> ticks = Ticks();
    ASSERT_FALSE(ticks.empty());
    EXPECT_GT(ticks.back(), ticks.front());
    for (float pitch : ticks) {
        EXPECT_GE(pitch, 1.0f);
        EXPECT_LE(pitch, 3.0f);
    }
}

TEST_F(ParcelTest, AMissingLandRequirementShowsTheLandCountAndTakesNothing) {
    TinyMap m = Map(30);
    m.land[{1, -2}] = 5;
    for (int i = 0; i < 4; ++i) Record()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(100 + i, 0));
    Record()->Balance = HugeNumber(1000);
    LoadTiny(m);
    Parcel* p = ParcelAt(1, -2);
    StandOn(p);
    Step(20);
    EXPECT_EQ(p->LockLabel(), "4/5");
    EXPECT_TRUE(p->LockShowsLand());
    EXPECT_EQ(Balance(), HugeNumber(1000));
    Record()->UnlockedParcels.push_back(std::make_shared<ParcelPosition>(200, 0));
    Step(2);
    EXPECT_FALSE(p->LockShowsLand());
    EXPECT_LT(Balance(), HugeNumber(1000));
}

TEST_F(ParcelTest, AfterTheHalvingAFullerWalletUnlocksWithoutARefund) {
    Record()->ParcelWallets.push_back(std::make_shared<ParcelWallet>(1, -2, HugeNumber(40)));
    Record()->Balance = HugeNumber(100);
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
    auto offered = [this](Parcel* p) {
        const auto& list = game->UnlockableParcels();
        return std::any_of(list.begin(), list.end(), [p](const auto& o) { return o.Get() == p; });
    };
    Step();
    EXPECT_TRUE(game->UnlockableParcels().empty());
    ParcelAt(2, -2)->Unlock(true);
    EXPECT_TRUE(ParcelAt(1, -2)->ShouldShowParcel());
    EXPECT_TRUE(offered(ParcelAt(1, -2)));
    EXPECT_EQ(game->CheapestParce(), ParcelAt(1, -2));
    ParcelAt(1, -2)->Unlock(true);
    EXPECT_FALSE(offered(ParcelAt(1, -2)));
}

// The offered parcels re-register after every world load, and the cheapest one whose land is
// covered is the one the map points at.
TEST_F(ParcelTest, TheCheapestParcelIsTheOneTheLandAllowsAtTheLowestPrice) {
    TinyMap m;
    m.rows = {".S.", ".S."};
    m.top = -2;
    m.prices = {{{0, -2}, 500}, {{2, -2}, 900}, {{0, -3}, 700}, {{2, -3}, 800}};
    m.land[{0, -2}] = 2;
    LoadTiny(m);
    Step();
    EXPECT_EQ(game->UnlockableParcels().size(), 4u);
    EXPECT_EQ(game->CheapestParce(), ParcelAt(0, -3));  // 500 needs land the world has not
    controller->ChangeWorld(0);
    Step(2);
    EXPECT_EQ(game->UnlockableParcels().size(), 4u);
    EXPECT_EQ(game->CheapestParce(), ParcelAt(0, -3));
}

TEST_F(ParcelTest, AnAnimatedUnlockRecordsThePurchaseFirstAndReportsItInOrder) {
    TinyMap m = Map(30);
    m.rows = {"Sc=", "S.."};
    m.tracking[{1, -2}] = "FirstField";
    LoadTiny(m);
    ListenToSounds();
    Parcel* field = ParcelAt(1, -2);
    field->Unlock(false);
    EXPECT_TRUE(field->IsInUnlockAnim);
    EXPECT_TRUE(Record()->IsParcelUnlocked(field->Index()));
    // Saved at once: a game killed during the animation keeps it.
    ASSERT_TRUE(ReadSaveFile());
    EXPECT_TRUE(ReadSaveFile()->GameSave->WorldSaves[0]->IsParcelUnlocked(field->Index()));
    EXPECT_EQ(UnlockEvents(), (std::vector<std::string>{"UnlockPlayTime:FirstField", "Unlock:Corn:1_-2"}));
    Step();
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"ParcelUnlock"});
    EXPECT_TRUE(field->Field->FieldCells.empty());
    RunFor(0.6);
    EXPECT_EQ(field->Field->FieldCells.size(), 25u);
    RunFor(0.6);
    EXPECT_FALSE(field->IsInUnlockAnim);
    EXPECT_EQ(Record()->UnlockedParcels.size(), 1u);

    log.Sink().Clear();
    static_cast<engine::NullAudioBackend&>(*engine::Audio::Backend()).ClearPlayed();
    ParcelAt(2, -2)->Unlock(false);
    EXPECT_EQ(UnlockEvents(), (std::vector<std::string>{"UnlockBridge2_-2", "Unlock:Bridge:2_-2"}));
    Step();
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"BridgeUnlock"});
}

// A parcel joining its section's path graph links its unlocked grid neighbours of the same
// section both ways; a barn is entered only from the parcel below it.
TEST_F(ParcelTest, UnlockedParcelsLinkTheirSideNeighboursAndABarnOnlyFromBelow) {
    TinyMap m;
    m.rows = {"SSS.", "S.SS", "SS.."};
    m.top = -2;
    m.sections = {{"West_1", 0}, {"East_2", 3}};
    m.barns[{1, -2}] = TinyBarn{};
    LoadTiny(m);
    auto links = [this](int x, int y) {
        std::vector<GridXY> out;
        for (const auto& p : ParcelAt(x, y)->ConnectedParcels()) out.push_back({p->Index().x, p->Index().y});
        std::sort(out.begin(), out.end());
        return out;
    };
    // The barn at (1, -2) links only down, and (1, -3) is locked: it has no link yet.
    EXPECT_TRUE(links(1, -2).empty());
    EXPECT_EQ(links(0, -2), (std::vector<GridXY>{{0, -3}}));
    EXPECT_EQ(links(2, -2), (std::vector<GridXY>{{2, -3}}));
    // Across the section border nothing links: (3, -3) is in East_2.
    EXPECT_EQ(links(2, -3), (std::vector<GridXY>{{2, -2}}));
    EXPECT_TRUE(links(3, -3).empty());
    // No diagonals: (1, -4) touches (0, -3) only at a corner.
    EXPECT_EQ(links(0, -3), (std::vector<GridXY>{{0, -4}, {0, -2}}));
    EXPECT_EQ(links(1, -4), (std::vector<GridXY>{{0, -4}}));

    // The parcel below the barn unlocks: it links the barn (from below) and its other neighbours.
    ParcelAt(1, -3)->Unlock(true);
    EXPECT_EQ(links(1, -3), (std::vector<GridXY>{{0, -3}, {1, -4}, {1, -2}, {2, -3}}));
    EXPECT_EQ(links(1, -2), (std::vector<GridXY>{{1, -3}}));
    EXPECT_EQ(ParcelAt(1, -3)->PathFindingId(), static_cast<int>(Section("West_1")->UnlockedParcels().size()) - 1);
}

}  // namespace
}  // namespace pf::test
