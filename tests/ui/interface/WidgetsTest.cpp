// The small widgets designers put on interface and scene objects, and the lock sign's label.
#include <cmath>

#include "engine/math/Random.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/Arrow.h"
#include "ui/DelayEnable.h"
#include "ui/EconomySettings.h"
#include "ui/MultipleSpriteRotation.h"
#include "ui/Rotator.h"
#include "ui/ScaleAnimObject.h"
#include "ui/Spinner.h"
#include "world/Parcel.h"

using namespace pf::test;
using engine::Vector3;

namespace {

// These widgets need only the engine, so no farm or interface is started and each test builds the
// few objects it watches.
class WidgetsTest : public EngineTest {};

struct DelayCase {
    float min, max;
};

TEST_F(WidgetsTest, DelayEnableEnablesItsComponentAfterADelayBetweenItsBoundsWhicheverWayRound) {
    auto make = [](float min, float max, Spinner*& target) {
        // Set up before it wakes, as scene data is.
        auto& scenes = engine::SceneManager::Instance();
        // Between BeginBatch and EndBatch new objects do not wake yet. Without the batch,
        // DelayEnable would wake inside AddComponent, before its target and its bounds are set.
        scenes.BeginBatch();
        engine::GameObject* go = engine::GameObject::Create("Sparkle");
        target = go->AddComponent<Spinner>();
        auto* delay = go->AddComponent<DelayEnable>();
        delay->Behaviour = target;
        delay->MinDelayBeforeEnable = min;
        delay->MaxDelayBeforeEnable = max;
        scenes.EndBatch();
        return go;
    };
    // The second case has its bounds swapped, and must still wait between one and two seconds.
    for (const DelayCase& c : {DelayCase{1, 2}, DelayCase{2, 1}}) {
        Spinner* target = nullptr;
        engine::GameObject* go = make(c.min, c.max, target);
        Step();
        EXPECT_FALSE(target->enabled()) << c.min << "-" << c.max;
        // The delay is random, so the checks stand just outside its range: still off shortly
        // before 1 second, on once 2 seconds have passed. Any delay within the bounds passes,
        // whatever was drawn.
        RunFor(0.95);
        EXPECT_FALSE(target->enabled()) << c.min << "-" << c.max;
        RunFor(1.1);
        EXPECT_TRUE(target->enabled()) << c.min << "-" << c.max;
        engine::Object::Destroy(go);
        Step();
    }
    // Disabled before its time: the component stays off, then and later.
    Spinner* target = nullptr;
    engine::GameObject* go = make(1, 2, target);
    Step();
    RunFor(0.5);
    // Half a second is before the earliest possible delay, and the three seconds after it are past
    // the latest, so an enabling that was still pending would show.
    go->SetActive(false);
    RunFor(3);
    EXPECT_FALSE(target->enabled());
}

TEST_F(WidgetsTest, TurningWidgetsTurnTheirWayAtTheirSpeed) {
    engine::GameObject* spin = engine::GameObject::Create("Spin");
    spin->AddComponent<Spinner>()->RotationSpeed = 90;
    engine::GameObject* prop = engine::GameObject::Create("Propeller");
    auto* rotator = engine::GameObject::Create("Plane")->AddComponent<Rotator>();
    // The rotator sits on one object and turns another: the angle checked below is the
    // propeller's, not the plane's. At 180 degrees a second, half a second makes 90.
    rotator->Base = prop->transform();
    rotator->Axis = {0, 0, 1};
    rotator->Speed = 180;
    Step();
    RunFor(0.5);
    // Clockwise: the angle goes down.
    EXPECT_NEAR(spin->transform()->LocalEulerAngles().z, 360 - 45, 2.0f);
    EXPECT_NEAR(prop->transform()->LocalEulerAngles().z, 90, 4.0f);

    // Chained speeds; an empty list does nothing.
    engine::RectTransform* a = engine::RectTransform::Create("A");
    engine::RectTransform* b = engine::RectTransform::Create("B");
    auto* stack = engine::GameObject::Create("Stack")->AddComponent<MultipleSpriteRotation>();
    stack->RTs = {engine::Ref<engine::RectTransform>(a), engine::Ref<engine::RectTransform>(b)};
    stack->Speed = 20;
    stack->SpeedFactor = 2;
    engine::GameObject::Create("Empty")->AddComponent<MultipleSpriteRotation>();
    Step();
    // Read after the first step, so that only the second timed below counts. The first in the
    // chain turns at 20 degrees a second, the next at 20 * 2 = 40.
    const float a0 = a->transform()->LocalEulerAngles().z, b0 = b->transform()->LocalEulerAngles().z;
    RunFor(1.0);
    // Euler angles wrap at 360, so a plain difference can come out negative. From 350 to 10 this
    // gives 10 - 350 + 720 = 380, which leaves 20.
    auto turned = [](float from, float to) { return std::fmod(to - from + 720.0f, 360.0f); };
    EXPECT_NEAR(turned(a0, a->transform()->LocalEulerAngles().z), 20, 2.0f);
    EXPECT_NEAR(turned(b0, b->transform()->LocalEulerAngles().z), 40, 3.0f);
}

TEST_F(WidgetsTest, PulsesAndBobbingStopWhenDisabled) {
    engine::GameObject* go = engine::GameObject::Create("Pulse");
    go->AddComponent<ScaleAnimObject>();
    engine::GameObject* arrow = engine::GameObject::Create("Arrow");
    arrow->AddComponent<Arrow>();
    Step();
    RunFor(0.3);
    EXPECT_NEAR(arrow->transform()->LocalPosition().y, 1.0f, 0.06f);  // down from 1.4
    RunFor(0.1);
    // The pulse is at its widest around 0.4 seconds; the next look, at 0.8, finds both widgets on
    // their way back.
    EXPECT_NEAR(go->transform()->LocalScale().x, 1.1f, 0.02f);
    RunFor(0.4);
    EXPECT_LT(go->transform()->LocalScale().x, 1.1f);  // and back
    EXPECT_GT(arrow->transform()->LocalPosition().y, 1.0f);
    go->SetActive(false);
    arrow->SetActive(false);
    // Taken after the objects are switched off, so the later comparison can be exact: an animation
    // still running on an inactive object would move these values.
    const Vector3 scale = go->transform()->LocalScale();
    const Vector3 at = arrow->transform()->LocalPosition();
    RunFor(0.5);
    EXPECT_EQ(go->transform()->LocalScale(), scale);
    EXPECT_EQ(arrow->transform()->LocalPosition(), at);
}

TEST_F(WidgetsTest, APriceCurveStopsGrowingAtItsLastUpgrade) {
    EconomySettings curve;
    curve.basePrice = 10;
    curve.multiplier = 2;
    curve.baseOffset = 100;
    curve.nbUpgrades = 3;
    // The price is basePrice times multiplier to the power of the level, plus baseOffset for each
    // offset. Level 2 with offset 1 gives 10 * 4 + 100 = 140. Level 3 gives 80, and level 9 is
    // held at nbUpgrades, so it gives 80 too.
    EXPECT_EQ(curve.GetPrice(0, 0), HugeNumber(10));
    EXPECT_EQ(curve.GetPrice(2, 1), HugeNumber(140));
    EXPECT_EQ(curve.GetPrice(3, 0), HugeNumber(80));
    EXPECT_EQ(curve.GetPrice(9, 0), HugeNumber(80));
}

// Unlike the widgets above, the sign needs parcels with prices, so these tests run on a started
// game.
class LockSignTest : public InterfaceTest {};

TEST_F(LockSignTest, ALockedParcelsSignShowsWhatIsLeftToPayOrTheLandItWaitsFor) {
    TinyMap map = InterfaceMap();
    // The price and the land count are part of the map, so they are set before StartGame builds
    // the parcels from it.
    map.prices[{1, -3}] = 1234;
    map.land[{2, -3}] = 5;
    // The parcels carry the sign of the shipped worlds.
    StartGame(map);
    Parcel* priced = ParcelAt(1, -3);
    Parcel* land = ParcelAt(2, -3);
    ASSERT_TRUE(priced && land);
    for (Parcel* p : {priced, land}) {
        engine::GameObject* sign = engine::SceneFile::InstantiateTemplate("World/LockSign", p->transform());
        p->LockedSprite = sign;
        p->AmountToUnlockText = sign->transform()->Find("Sign/Amount")->gameObject()->GetComponent<engine::Text>();
        p->Picto = sign->transform()->Find("Sign/Picto")->gameObject()->GetComponent<engine::Image>();
        p->CoinSprite = engine::Resources::Load<engine::Sprite>("Icons/Coin");
        p->LandSprite = engine::Resources::Load<engine::Sprite>("Icons/Land");
        // RefreshUI writes into the sign's label and picture, so it comes after all of them are
        // wired.
        p->RefreshUI();
    }
    // 1234 is shortened to thousands with two decimals. The land parcel shows progress instead:
    // none yet of the five it waits for.
    EXPECT_EQ(priced->AmountToUnlockText->text(), "1.23k");
    EXPECT_EQ(priced->Picto->Sprite->Name, "Icons/Coin");
    EXPECT_EQ(land->AmountToUnlockText->text(), "0/5");
    EXPECT_EQ(land->Picto->Sprite->Name, "Icons/Land");
    // The label hangs in the world, turned to whatever camera looks at it.
    auto* canvas = priced->AmountToUnlockText->canvas();
    ASSERT_TRUE(canvas);
    EXPECT_TRUE(canvas->isWorldSpace());
    EXPECT_TRUE(canvas->FaceCamera);
}

}  // namespace
