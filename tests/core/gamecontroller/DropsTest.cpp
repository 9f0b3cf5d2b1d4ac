// Things thrown around the farmer: diamond drops to the counter or the piggy bank, packs of
// diamonds, and the bounce of a crop drop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "monetisation/HCDrop.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "world/Drop.h"

using engine::Vector3;
using namespace pf::test;

namespace {

// The fixture finds flying drops by searching under the controller's own object, so the counts
// below rely on thrown diamonds being its children.
class DropsTest : public StartedGameTest {
protected:
    std::vector<HCDrop*> Diamonds() const { return game->gameObject()->GetComponentsInChildren<HCDrop>(true); }
    Vector3 PlayerAt() const { return scene.player->transform()->Position(); }
};

// Each amount is checked right after the throw and again three seconds later. 260 needs 11 drops,
// as ten of 25 pay 250 and the last carries 10. 699 still goes in 25s, 27 of them making 675 and
// one more the last 24, while 700 moves up to 14 drops of 50.
TEST_F(DropsTest, APackIsPaidInFullInDropsOfItsSize) {
    struct Case {
        int amount;
        int drops;  // the last one carries what does not make a whole drop
        int value;
    } cases[] = {{250, 10, 25}, {260, 11, 25}, {699, 28, 25}, {700, 14, 50}, {1750, 35, 50}, {4500, 45, 100},
                 {10000, 100, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const int before = save->HCBalance;
        game->GiveHCPack(c.amount);
        EXPECT_EQ(static_cast<int>(Diamonds().size()), c.drops);
        EXPECT_EQ(save->HCBalance, before + c.amount);
        RunFor(3);
        EXPECT_TRUE(Diamonds().empty()) << "every drop landed and flew to the counter";
        EXPECT_EQ(save->HCBalance, before + c.amount) << "landing adds nothing more";
    }
}

TEST_F(DropsTest, DiamondsAreCreditedAsTheyAreThrownSoNoneIsLostWhenTheirDropsDieOnTheWay) {
    const int before = save->HCBalance;
    // The last argument picks the target: false pays the counter, true the bank. With no value
    // given, 20 diamonds make 20 drops of one.
    game->SpawnHCDrop(20, PlayerAt() + Vector3(5, 0, 0), false);
    EXPECT_EQ(save->HCBalance, before + 20);
    EXPECT_EQ(ReadSave()->GameSave->HCBalance, before + 20) << "the reward is in the file before any drop lands";

    // Half way, every drop is mid-air; then they all die (a world change, say).
    RunFor(0.25);
    auto drops = Diamonds();
    ASSERT_EQ(drops.size(), 20u);
    for (HCDrop* d : drops) EXPECT_GT(d->transform()->Position().y, PlayerAt().y + 0.4f);
    for (HCDrop* d : drops) engine::Object::Destroy(d->gameObject());
    // Two seconds is longer than a full flight, so a payment still tied to a landing would have
    // shown up by now.
    RunFor(2);
    EXPECT_EQ(save->HCBalance, before + 20);

    // Those that land go to the counter, which they do not pay a second time.
    game->SpawnHCDrop(8, PlayerAt(), false, 2);
    // The fourth argument is the worth of each drop: 8 drops of 2 add 16, and 20 + 16 = 36.
    EXPECT_EQ(save->HCBalance, before + 36);
    RunFor(1.21);
    // The body runs only for drops that are still there, so an empty list passes and each
    // straggler is reported with its height.
    for (HCDrop* d : Diamonds()) ADD_FAILURE() << "a drop still flies: " << d->transform()->Position().y;
}

TEST_F(DropsTest, TheBankTakesItsDiamondsAsTheyAreThrownAndTurnsAwayThoseItHasNoRoomFor) {
    game->SecondThreshold = 10;
    const int room = game->PiggyBankSecondThreshold() - save->PiggyBankBalance;
    ASSERT_GT(room, 2);
    // Three more than fit: the bank must stop exactly at its threshold, yet the number of drops
    // thrown is not cut down.
    game->SpawnHCDrop(room + 3, PlayerAt(), true);
    EXPECT_EQ(save->PiggyBankBalance, game->PiggyBankSecondThreshold());
    EXPECT_EQ(static_cast<int>(Diamonds().size()), room + 3) << "the turned-away ones are thrown too";
    const int before = save->HCBalance;
    RunFor(3);
    EXPECT_EQ(save->PiggyBankBalance, game->PiggyBankSecondThreshold());
    EXPECT_EQ(save->HCBalance, before) << "nothing goes to the counter instead";
}

TEST_F(DropsTest, TheConsolesDiamondsComeInAHundredDropsAtMostAndArePaidInFull) {
    // The threshold is raised so that the bank has room for the 20000 of the last case.
    game->SecondThreshold = 1000000;
    struct Case {
        int amount;
        bool toBank;
        // 20000 fits 100 drops of 200. 12345 does not divide evenly: 100 drops of 123 make 12300,
        // and the 101st leaves room for the other 45.
        int drops;
    } cases[] = {{5, false, 5}, {100, false, 100}, {20000, false, 100}, {12345, false, 101}, {20000, true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + (c.toBank ? " into the bank" : ""));
        // Balances pile up from case to case, so both are read afresh before each throw, and the
        // one not aimed at must stay as it was.
        const int hc = save->HCBalance, bank = save->PiggyBankBalance;
        game->TestSpawnDiamond(c.amount, c.toBank);
        EXPECT_EQ(static_cast<int>(Diamonds().size()), c.drops);
        RunFor(3);
        EXPECT_EQ(save->HCBalance, hc + (c.toBank ? 0 : c.amount));
        EXPECT_EQ(save->PiggyBankBalance, bank + (c.toBank ? c.amount : 0));
    }
}

TEST_F(DropsTest, ACropDropBouncesToAPointAroundItsOriginAndLandsOnce) {
    auto* drop = engine::GameObject::Create("Drop")->AddComponent<Drop>();
    const Vector3 origin(3, 0.5f, -15);
    int landed = 0;
    game->SpawnDrop(drop->transform(), [&] { ++landed; }, origin);
    // No frame has run yet, so the drop is put at its origin by the call itself.
    EXPECT_EQ(drop->transform()->Position(), origin);
    RunFor(1.25);
    EXPECT_EQ(landed, 1);
    const Vector3 at = drop->transform()->Position();
    const float across = std::hypot(at.x - origin.x, at.z - origin.z);
    // The landing point varies, so only a ring is checked: 2.5 from the origin, give or take 0.75.
    // The height is fixed at 0.25 above it, here 0.75.
    EXPECT_GE(across, 1.75f - 1e-3f);
    EXPECT_LE(across, 3.25f + 1e-3f);
    EXPECT_NEAR(at.y, origin.y + 0.25f, 1e-3f);

    auto* doomed = engine::GameObject::Create("Drop")->AddComponent<Drop>();
    game->SpawnDrop(doomed->transform(), [&] { ++landed; }, origin);
    RunFor(0.5);
    engine::Object::Destroy(doomed->gameObject());
    RunFor(1);
    // The count is still the first drop's. The second was destroyed at 0.5 seconds and watched
    // until 1.5, past the 1.25 in which the first one landed.
    EXPECT_EQ(landed, 1) << "a drop that died on its way never lands";
}

}  // namespace
