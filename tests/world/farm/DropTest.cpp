#include <gtest/gtest.h>

#include <algorithm>

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/CoinDrop.h"
#include "world/CropDrops.h"
#include "world/WorldHooks.h"

namespace pf::test {
namespace {

class DropTest : public WorldTest {
protected:
    Drop* MakeDrop(const engine::Vector3& at = engine::Vector3::Zero()) {
        engine::GameObject* go = engine::GameObject::Create("CornDrop");
        go->transform()->SetPosition(at);
        auto* d = go->AddComponent<CornDrop>();
        d->Init(Crop("Corn"), false);
        return d;
    }
};

TEST_F(DropTest, ACollectedDropReachesTheInventoryAfterItsDelayAndGoes) {
    int flights = 0;
    WorldHooks::FlyCrop = [&](const std::shared_ptr<CropData>& crop, const engine::Vector3&, float duration) {
        EXPECT_EQ(crop->cropName, "Corn");
        EXPECT_FLOAT_EQ(duration, 0.6f);
        ++flights;
    };
    engine::Ref<Drop> d(MakeDrop());
    d->Collect(0.2f, 3);
    RunFor(0.15);
    EXPECT_EQ(game.Inventory("Corn"), 0);
    RunFor(0.1);
    EXPECT_EQ(game.Inventory("Corn"), 3);
    EXPECT_EQ(flights, 1);
    Step();
    EXPECT_FALSE(d);
}

TEST_F(DropTest, ADropGoneBeforeItsDelayAddsNothing) {
    Drop* d = MakeDrop();
    d->Collect(0.2f, 1);
    engine::Object::Destroy(d->gameObject());
    RunFor(0.5);
    EXPECT_EQ(game.Inventory("Corn"), 0);
}

TEST_F(DropTest, AnAttractedDropArcsTwoUnitsHighAndEndsEvenWithoutItsTarget) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    engine::Ref<Drop> d(MakeDrop());
    int called = 0;
    d->Attract(target->transform(), [&] { ++called; });
    float peak = 0;
    float peakX = 0;
    while (d && engine::Time::Now() < 1) {
        Step();
        if (d && d->transform()->Position().y > peak) {
            peak = d->transform()->Position().y;
            peakX = d->transform()->Position().x;
        }
    }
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
    EXPECT_EQ(lost->transform()->Position(), stopped);
    RunFor(0.3);
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(lost);
}

TEST_F(DropTest, ACoinFliesAfterTwiceItsDelayAndPaysEvenWhenGone) {
    int flights = 0;
    double flewAt = 0;
    WorldHooks::FlyCoin = [&](const engine::Vector3&, float scale, float duration) {
        EXPECT_FLOAT_EQ(scale, 0.8f);
        EXPECT_FLOAT_EQ(duration, 0.6f);
        ++flights;
        flewAt = engine::Time::NowDouble();
    };
    engine::GameObject* go = engine::GameObject::Create("Coin");
    auto* coin = go->AddComponent<CoinDrop>();
    const double start = engine::Time::NowDouble();
    coin->Collect(HugeNumber(25), 0.5f);
    RunFor(1.85);
    EXPECT_EQ(flights, 1);
    EXPECT_NEAR(flewAt - start, 1.0, 0.02);
    EXPECT_EQ(game.moneyAdded, HugeNumber(0));
    RunFor(0.1);
    EXPECT_EQ(game.moneyAdded, HugeNumber(25));
}

}  // namespace
}  // namespace pf::test
