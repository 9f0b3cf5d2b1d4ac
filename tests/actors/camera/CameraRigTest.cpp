// The follow camera: presets blend each channel over its own duration, a new request replaces
// only its channel, a frozen rig or the creative camera refuses presets, and the rig trails its
// target at a speed limit in real time.
#include <gtest/gtest.h>

#include <functional>

#include "actors/CameraRig.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/farm/FarmTest.h"
#include "tools/CreativeCameraManager.h"

using engine::Vector3;

namespace pf::test {
namespace {

// Gives the camera rig a known view, requests changes, and reads the outcome from the rig's nested
// pivots after a measured time. SetUp applies pitch 50, yaw 0, height 1 and distance 28, and the
// expected blend values are counted from there. Preset() gives one duration to all five channels,
// and the small getters each read one channel back. Following a target and steering an angle are
// tested apart from the presets.
class CameraRigTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate("Actors/CameraRig");
        rig = go ? go->GetComponent<CameraRig>() : nullptr;
        ASSERT_TRUE(rig && rig->Camera && rig->xRotation && rig->YRotation && rig->Offset);
        // The multiplier of 0 cancels the preset's 1 s durations, so the view is in place at once
        // and no tween runs on into the test.
        rig->SetCameraPreset(Preset(50, 0, 1, 28, {0, 0, 0}, 1), 0, engine::Ease::Linear, false);
    }
    void TearDown() override {
        // The flag is static and outlives the rig. Tests leave it on, and one may stop early at a
        // failed assertion, so it is cleared here for the next test.
        CreativeCameraManager::IsEnabled = false;
        FarmTest::TearDown();
    }
    static CameraRig::CameraPreset Preset(float pitch, float yaw, float height, float distance, Vector3 offset,
                                          float duration) {
        CameraRig::CameraPreset p;
        p.VerticalRotation = {pitch, duration};
        p.HorrizontalRotation = {yaw, duration};
        p.CameraHeight = {height, duration};
        p.CameraDistance = {distance, duration};
        p.Offset = {offset, duration};
        return p;
    }
    float Pitch() const { return rig->xRotation->LocalEulerAngles().x; }
    // Euler angles read back in the range 0 to 360, so a yaw set to -30 is seen as 330.
    float Yaw() const { return rig->YRotation->LocalEulerAngles().y; }
    float Height() const { return rig->YRotation->LocalPosition().y; }
    // The camera sits behind its pivot on negative local z; the sign is flipped so that a distance
    // of 28 reads as 28.
    float Distance() const { return -rig->Camera->transform()->LocalPosition().z; }
    Vector3 Offset() const { return rig->Offset->LocalPosition(); }

    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, APresetBlendsEveryChannelOverItsDurationTimesTheMultiplier) {
    CameraRig::CameraPreset p = Preset(20, 90, 5, 10, {2, 0, 4}, 1);
    p.CameraDistance.Duration = 2;
    rig->SetCameraPreset(p, 2, engine::Ease::Linear, false);
    RunFor(1);  // half of every channel's 2 s, a quarter of the distance's 4 s
    EXPECT_NEAR(Pitch(), 35, 0.05f);
    EXPECT_NEAR(Yaw(), 45, 0.05f);
    EXPECT_NEAR(Height(), 3, 0.01f);
    // The distance has 18 units to go, from 28 to 10. A quarter of that is 4.5, leaving 23.5; a
    // second later half is done, leaving 19.
    EXPECT_NEAR(Distance(), 28 - 18 * 0.25f, 0.01f);
    EXPECT_NEAR(Offset().x, 1, 0.01f);
    RunFor(1);
    EXPECT_NEAR(Pitch(), 20, 1e-3f);
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
    EXPECT_NEAR(Height(), 5, 1e-4f);
    EXPECT_NEAR(Distance(), 19, 0.01f);
    EXPECT_EQ(Offset(), Vector3(2, 0, 4));
    RunFor(2);
    EXPECT_NEAR(Distance(), 10, 1e-4f);
}

TEST_F(CameraRigTest, AMultiplierOfZeroAppliesAtOnceAndEndsTheRunningTweens) {
    rig->SetCameraPreset(Preset(20, 90, 5, 10, {0, 0, 0}, 1), 1, engine::Ease::Linear, false);
    Step(10);
    rig->SetCameraPreset(Preset(60, -30, 2, 40, {1, 1, 1}, 1), 0, engine::Ease::Linear, false);
    EXPECT_NEAR(Pitch(), 60, 1e-3f);
    EXPECT_NEAR(Yaw(), 330, 1e-3f);
    EXPECT_NEAR(Distance(), 40, 1e-4f);
    // Long enough for the first preset's 1 s tweens to have finished: one still alive would have
    // pulled pitch back to 20 and distance to 10.
    RunFor(1.5);
    EXPECT_NEAR(Pitch(), 60, 1e-3f);
    EXPECT_NEAR(Distance(), 40, 1e-4f);
    // The immediate forms zero the other angles and coordinates of their pivot.
    rig->YRotation->SetLocalEulerAngles({10, 0, 5});
    rig->SetYRotation(45, 0, engine::Ease::Linear, false);
    EXPECT_EQ(rig->YRotation->LocalEulerAngles().x, 0);
    EXPECT_NEAR(Yaw(), 45, 1e-3f);
    rig->SetHeight(3, 0, engine::Ease::Linear, false);
    EXPECT_EQ(rig->YRotation->LocalPosition(), Vector3(0, 3, 0));
}

TEST_F(CameraRigTest, ARequestOnOneChannelLeavesTheOthersRunning) {
    rig->SetYRotation(90, 1, engine::Ease::Linear, false);
    Step(31);
    rig->SetDistance(10, 1, engine::Ease::Linear, false);
    // The yaw tween had run 31 of its 60 steps; 0.6 s more takes it past its end. Had the distance
    // request stopped it, yaw would have stayed near 46.5.
    RunFor(0.6);
    EXPECT_NEAR(Yaw(), 90, 1e-3f);
}

TEST_F(CameraRigTest, AFrozenRigOrTheCreativeCameraRefusesPresetsButNotChannels) {
    struct Case {
        const char* what;
        std::function<void(CameraRig&)> block;
    } cases[] = {
        {"frozen", [](CameraRig& r) { r.SetFreeze(true); }},
        {"creative camera", [](CameraRig&) { CreativeCameraManager::IsEnabled = true; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both blocks are lifted before the starting view is applied, since either would refuse
        // that preset too and the second case would begin from the first one's leftovers.
        rig->SetFreeze(false);
        CreativeCameraManager::IsEnabled = false;
        rig->SetCameraPreset(Preset(50, 0, 1, 28, {0, 0, 0}, 1), 0, engine::Ease::Linear, false);
        // A pitch tween runs when the block comes; the refused preset leaves it running.
        rig->SetXRotation(20, 1, engine::Ease::Linear, false);
        Step(2);
        c.block(*rig);
        rig->SetCameraPreset(Preset(80, 45, 9, 5, {1, 0, 0}, 1), 0, engine::Ease::Linear, false);
        EXPECT_NEAR(Yaw(), 0, 1e-3f);
        EXPECT_NEAR(Distance(), 28, 1e-4f);
        // Pitch has to arrive at 20: a refused preset that still ended running tweens would leave
        // it near 50, and one that was applied would give 80.
        RunFor(1.1);
        EXPECT_NEAR(Pitch(), 20, 1e-3f);
        // Single channels still act.
        rig->SetDistance(12, 0, engine::Ease::Linear, false);
        EXPECT_NEAR(Distance(), 12, 1e-4f);
    }
}

TEST_F(CameraRigTest, TheRigTrailsItsTargetAtItsSpeedLimitInRealTime) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    rig->Init(target->transform());
    EXPECT_EQ(rig->transform()->Position(), Vector3::Zero());
    target->transform()->SetPosition({100, 0, 0});
    engine::Time::SetTimeScale(0.5f);
    RunFor(1);
    // At 20 units per real second the rig covers 20 units; on game time, halved here, it would
    // cover only 10.
    EXPECT_NEAR(rig->transform()->Position().x, 20, 0.4f);
    engine::Time::SetTimeScale(1);
    // A target within a frame's reach is reached exactly.
    target->transform()->SetPosition(rig->transform()->Position() + Vector3(0, 0, 0.2f));
    const Vector3 close = target->transform()->Position();
    // One frame at 20 units per second reaches 0.33 units, more than the 0.2 left, so the rig
    // lands on the target without overshooting.
    Step();
    EXPECT_EQ(rig->transform()->Position(), close);
    // A limit of 0 holds the rig; the creative camera stops the following.
    rig->SpeedLimit = 0;
    target->transform()->SetPosition({0, 0, 0});
    Step(10);
    EXPECT_EQ(rig->transform()->Position(), close);
    // The limit is restored first, so that only the creative camera can be what holds the rig.
    rig->SpeedLimit = 20;
    CreativeCameraManager::IsEnabled = true;
    Step(10);
    EXPECT_EQ(rig->transform()->Position(), close);
}

TEST_F(CameraRigTest, SteeringAnAngleGoesTheShortWayAtItsSpeed) {
    // A frame of 0.1 s sets the time the angle steps below work with: 90 degrees a second allows
    // 9. So 350 toward 10 passes through 0 and gives 359, and 0 toward 5 stops at 5. In relative
    // mode -20 a second takes 30 to 28, and the speed of 0 does not hold it back.
    Step(1, 0.1);
    EXPECT_NEAR(CameraRig::MoveAngleToward(350, 10, 90, false), 359, 1e-3f);
    EXPECT_NEAR(CameraRig::MoveAngleToward(10, 350, 90, false), 1, 1e-3f);
    EXPECT_NEAR(CameraRig::MoveAngleToward(0, 5, 90, false), 5, 1e-3f);
    // Relative: the angle is a rate in degrees per second.
    EXPECT_NEAR(CameraRig::MoveAngleToward(30, -20, 0, true), 28, 1e-3f);
}

}  // namespace
}  // namespace pf::test
