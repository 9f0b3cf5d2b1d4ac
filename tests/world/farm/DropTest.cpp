/*
 * Follows pick-ups from creation to the moment they pay out, in a world of one open and one locked
 * parcel. A drop is initialised with a crop and then either collected, which credits the inventory
 * after a delay, or attracted to a target, which calls back at the end of the flight. Coins and
 * pooled sprite drops have their own timing and reuse rules. The tests advance time in small runs
 * placed just before and just after each expected moment, and hold drops through Ref, which reads
 * false once the object is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/CameraRig.h"
#include "core/GameController.h"
#include "engine/render/Camera.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/CoinDrop.h"
#include "world/CropDrops.h"
#include "world/SpriteDrop.h"

namespace pf::test {
namespace {

class DropTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TinyMap m;
        m.rows = {"S."};
        m.top = -3;
        LoadTiny(m);
        ListenToSounds();
    }
    // The drop destroys itself when its work is done, so a test that looks at it afterwards must
    // hold it in a Ref and not through this pointer.
    Drop* MakeDrop(const engine::Vector3& at = engine::Vector3::Zero()) {
        engine::GameObject* go = engine::GameObject::Create("CornDrop");
        go->transform()->SetPosition(at);
        auto* d = go->AddComponent<CornDrop>();
        d->Init(Crop("Corn"), false);
        return d;
    }
};

TEST_F(DropTest, ACollectedDropReachesTheInventoryAfterItsDelayAndGoes) {
    engine::Ref<Drop> d(MakeDrop());
    d->Collect(0.2f, 3);
    // The two runs bracket the 0.2 s delay: nothing at 0.15 s, all 3 at 0.25 s.
    RunFor(0.15);
    EXPECT_EQ(Inventory("Corn"), 0);
    RunFor(0.1);
    EXPECT_EQ(Inventory("Corn"), 3);
    EXPECT_EQ(WorldRecord()->Crops.back()->Amount, 3);
    Step();
    EXPECT_FALSE(d);
    // Its icon flies to the strip for 0.6 s and plops there.
    RunFor(0.4);
    EXPECT_TRUE(PlayedSounds().empty());
    RunFor(0.2);
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"ItemDropPlop"});
}

TEST_F(DropTest, ADropGoneBeforeItsDelayAddsNothing) {
    Drop* d = MakeDrop();
    d->Collect(0.2f, 1);
    // Unlike a coin, a drop destroyed while its delay runs takes the pending credit with it.
    engine::Object::Destroy(d->gameObject());
    RunFor(0.5);
    EXPECT_EQ(Inventory("Corn"), 0);
}

TEST_F(DropTest, AnAttractedDropArcsTwoUnitsHighAndEndsEvenWithoutItsTarget) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    engine::Ref<Drop> d(MakeDrop());
    int called = 0;
    d->Attract(target->transform(), [&] { ++called; });
    float peak = 0;
    float peakX = 0;
    // The time limit ends the loop if the drop never arrives.
    while (d && engine::Time::Now() < 1) {
        Step();
        if (d && d->transform()->Position().y > peak) {
            peak = d->transform()->Position().y;
            peakX = d->transform()->Position().x;
        }
    }
    // The flight goes from x 0 to x 10, so the top of the arc lies halfway, at x 5 and 2 units up.
    EXPECT_NEAR(peak, 2, 0.05);
    EXPECT_NEAR(peakX, 5, 0.5);
    EXPECT_EQ(called, 1);

    engine::Ref<Drop> lost(MakeDrop({1, 0, 1}));
    engine::GameObject* gone = engine::GameObject::Create("Gone");
    lost->Attract(gone->transform(), [&] { ++called; });
    RunFor(0.1);
    engine::Object::Destroy(gone);
    Step();
    const engine::Vector3 stopped = lost->transform()->Position();
    RunFor(0.2);
    // With its target gone the drop stays where it is, still alive at about 0.3 s. By about 0.6 s
    // it has made its callback and gone, so a caller waiting on it is not left hanging.
    EXPECT_EQ(lost->transform()->Position(), stopped);
    RunFor(0.3);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(lost);
}

TEST_F(DropTest, ACoinFliesAfterTwiceItsDelayAndPaysEvenWhenGone) {
    engine::GameObject* go = engine::GameObject::Create("Coin");
    auto* coin = go->AddComponent<CoinDrop>();
    engine::Ref<CoinDrop> coinRef(coin);
    const HugeNumber before = game->CurrencyAmount();
    coin->Collect(HugeNumber(25), 0.5f);
    // Twice 0.5 s is 1 s, so the coin is still there at 0.98 s and gone at 1.02 s. The money
    // follows later: not yet at 1.85 s, paid by 1.95 s.
    RunFor(0.98);
    EXPECT_TRUE(coinRef);
    RunFor(0.04);
    EXPECT_FALSE(coinRef);  // flown to the counter
    RunFor(0.83);
    EXPECT_EQ(game->CurrencyAmount(), before);
    RunFor(0.1);
    EXPECT_EQ(game->CurrencyAmount(), before + HugeNumber(25));
}

// Flat pick-ups come from the game controller's pool and go back to it.
TEST_F(DropTest, ASpriteDropReturnsToThePoolAndShowsThePlusOnlyWhenBonus) {
    // The world loaded by SetUp has no sprite drop template. It is ended, and a new one is started
    // with the template set through the callback.
    EndScene(true);
    TinyMap m;
    m.rows = {"S."};
    m.top = -3;
    StartTiny(m, "Tiny", [](FarmScene& s) { s.game->SrpiteDropPrefab = engine::TemplateRef{"Drops/SpriteDrop"}; });
    ASSERT_EQ(game->SpriteDropsPool->FreeCount(), 50);
    SpriteDrop* drop = game->SpriteDropsPool->Grab().Get();
    ASSERT_TRUE(drop);
    EXPECT_TRUE(drop->gameObject()->activeSelf());
    drop->Init(Crop("Tomato"), true);
    EXPECT_TRUE(drop->BonusPlus->activeSelf());
    EXPECT_EQ(drop->Type(), Crop("Tomato"));
    drop->Collect(0.1f, 2);
    RunFor(0.2);
    EXPECT_EQ(Inventory("Tomato"), 2);
    Step();
    // Collecting hands the drop back to the pool and switches it off instead of destroying it, so
    // the plain pointer is still good here.
    EXPECT_EQ(game->SpriteDropsPool->FreeCount(), 50);
    EXPECT_FALSE(drop->gameObject()->activeSelf());
    SpriteDrop* again = game->SpriteDropsPool->Grab().Get();
    // The same object comes back, still carrying its last life's state. Init must therefore set
    // everything anew, such as the bonus plus, which was on before.
    EXPECT_EQ(again, drop);
    // Every life starts turned to the rig's camera, wherever the last one left it.
    engine::GameObject* eye = engine::GameObject::Create("Eye");
    eye->transform()->SetPosition({0, 20, -20});
    scene.rig->Camera = eye->AddComponent<engine::Camera>();
    again->transform()->SetPosition({4, 0, 2});
    again->transform()->SetEulerAngles({0, 90, 0});
    // Init comes after the move, since the turn to the camera depends on where the drop stands.
    again->Init(Crop("Corn"), false);
    EXPECT_FALSE(again->BonusPlus->activeSelf());
    // From the eye to the drop is (4, -20, 22), which has length 30. The drop's forward must point
    // along it, away from the camera.
    const engine::Vector3 away = (engine::Vector3(4, 0, 2) - engine::Vector3(0, 20, -20)).Normalized();
    EXPECT_NEAR(engine::Vector3::Dot(again->transform()->Forward(), away), 1, 1e-4);
}

}  // namespace
}  // namespace pf::test
