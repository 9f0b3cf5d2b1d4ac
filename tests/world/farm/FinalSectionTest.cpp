// The final bridge section: how much of the bridge leads unbroken from the shore, and the owl
// that comes once per walk out on it while the next bridge parcel is beyond the player's means.
#include <gtest/gtest.h>

#include "actors/KaeporaGaebora.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "tests/support/farm/FarmTest.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class FinalSectionTest : public FarmTest {
protected:
    // Land at the shore, a bridge of four parcels north of it (y = -2 .. 1).
    SectionFinal* StartBridge(double balance = 0) {
        Seed().GetWorldSave(0, true)->Balance = HugeNumber(balance);
        TinyMap map;
        map.rows = {" =", " =", " =", " =", "SSS"};
        map.left = -1;
        map.top = 1;
        map.finalBridge = {{0, -2}, {0, -1}, {0, 0}, {0, 1}};
        for (int y = -2; y <= 1; ++y) map.prices[{0, y}] = 500;
        StartTiny(map, "Tiny", [](FarmScene& s) { s.game->OwlPrefab = engine::TemplateRef{"World/Owl"}; });
        Step(2);
        return worlds->CurrentWorld()->SectionFinal.Get();
    }
    void Stand(const Vector3& at) {
        scene.player->transform()->SetPosition(at);
        Step(2);
    }
};

TEST_F(FinalSectionTest, TheCountStopsAtTheFirstLockedParcelAndMovesTheOwlLine) {
    SectionFinal* final = StartBridge();
    ASSERT_TRUE(final);
    const float z = final->transform()->Position().z;
    EXPECT_EQ(final->UnlockedParcelCount(), 0);
    EXPECT_FLOAT_EQ(final->TriggerZPos(), z - 6);
    EXPECT_EQ(final->NextParcel(), ParcelAt(0, -2));
    for (int y : {-2, -1, 1}) ParcelAt(0, y)->Unlock(false);
    EXPECT_EQ(final->UnlockedParcelCount(), 2);
    EXPECT_EQ(final->NextParcel(), ParcelAt(0, 0));
    EXPECT_FLOAT_EQ(final->TriggerZPos(), z + 6);
    EXPECT_FALSE(final->BridgeCompleted());
    ParcelAt(0, 0)->Unlock(false);
    EXPECT_TRUE(final->BridgeCompleted());
    EXPECT_EQ(final->NextParcel(), nullptr);
}

TEST_F(FinalSectionTest, TheOwlComesOncePerWalkOutAndNotAgainWithinSixSeconds) {
    SectionFinal* final = StartBridge();
    ParcelAt(0, -2)->Unlock(false);
    const Vector3 onBridge = ParcelAt(0, -2)->transform()->Position();
    Stand(onBridge);
    ASSERT_TRUE(final->IsInFinalSection());
    KaeporaGaebora* owl = game->CurrentOwl();
    ASSERT_TRUE(owl);
    EXPECT_EQ(owl->Parcel.Get(), ParcelAt(0, -1));
    game->RevokeKaeporaGaebora(true);
    Step();
    // Back to the shore and out again at once: no second owl.
    Stand(Vector3(3, 0, -15));
    EXPECT_FALSE(final->IsInFinalSection());
    Stand(onBridge);
    EXPECT_FALSE(game->CurrentOwl());
    // Beyond the spacing, a new walk out brings it again; staying on does not.
    Stand(Vector3(3, 0, -15));
    RunFor(11);
    Stand(onBridge);
    ASSERT_TRUE(game->CurrentOwl());
    game->RevokeKaeporaGaebora(true);
    RunFor(11);
    EXPECT_FALSE(game->CurrentOwl());
}

TEST_F(FinalSectionTest, NoOwlWhenTheNextParcelIsWithinReachOrTheBridgeIsDone) {
    SectionFinal* final = StartBridge(5000);
    // At the foot of the bridge, its first parcel paid for in full by the coins in hand.
    Stand(ParcelAt(0, -2)->transform()->Position() - Vector3(0, 0, 2.5f));
    EXPECT_TRUE(final->IsInFinalSection());
    RunFor(1);
    EXPECT_FALSE(game->CurrentOwl());
    for (const auto& p : final->LockedParcels) p->Unlock(false);
    game->SetCurrency(0, 0);
    Stand(ParcelAt(0, 1)->transform()->Position());
    RunFor(1);
    EXPECT_TRUE(final->IsInFinalSection());
    EXPECT_FALSE(game->CurrentOwl());
}

}  // namespace
}  // namespace pf::test
