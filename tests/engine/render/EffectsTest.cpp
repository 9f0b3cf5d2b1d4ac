/*
 * Steps particle systems, trails and lines through time and checks how many particles or points
 * remain, where they are, and what is drawn. Particle tests set the fields, start the system or
 * emit directly, and then advance with Step, RunFor or Render::Simulate before counting. Expected
 * counts are worked out at 60 frames a second, so changing a rate, lifetime or step count means
 * working them out again. Drawing tests need a camera in the scene before Render::RenderFrame, and
 * then read the calls recorded in Device.Draws.
 */
#include <gtest/gtest.h>

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

class EffectsTest : public pf::test::RenderTest {
protected:
    // Leaves the system idle by default, so a test decides which frame is the first to emit.
    ParticleSystem* MakeSystem(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Fx");
        go->SetActive(false);  // fields first, then wake, as a template does
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->PlayOnAwake = playOnAwake;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(EffectsTest, RateBurstsAndLifetime) {
    ParticleSystem* ps = MakeSystem();
    ps->EmissionRate = 7;  // one every 60/7 frames: never on a frame boundary
    // 0.55 s is 33 frames. By frame 38 the burst at 0 is gone, while the second burst (frame 15)
    // and the first rate particle (frame 9) are still alive.
    ps->StartLifetime = 0.55f;
    ps->Bursts = {{0.0f, 5}, {0.25f, 3}};
    ps->Duration = 1.0f;
    ps->Play();
    // The burst at 0 fires on the first frame.
    Step(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // 19 frames: past the second burst, and the rate has added two (frames 9 and 18).
    Step(18);
    EXPECT_EQ(ps->ParticleCount(), 5 + 3 + 2);
    // 38 frames: the first burst has died; the rate added two more (frames 26 and 35).
    Step(19);
    EXPECT_EQ(ps->ParticleCount(), 3 + 4);
    // 38 frames is about 0.63 s, still inside the duration of 1 s.
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(EffectsTest, LoopingRepeatsBurstsAndOneShotsEnd) {
    ParticleSystem* ps = MakeSystem();
    ps->EmissionRate = 0;
    ps->StartLifetime = 0.2f;
    ps->Bursts = {{0.0f, 4}};
    ps->Duration = 0.5f;
    ps->Looping = true;
    ps->Play();
    int bursts = 0;
    int last = 0;
    for (int f = 0; f < 90; ++f) {  // 1.5 s: three cycles
        Step(1);
        // A burst shows up as a rise in the count. Particles live 12 frames and a cycle lasts 30,
        // so the count drops back to 0 before the next burst and no rise is hidden.
        if (ps->ParticleCount() > last) ++bursts;
        last = ps->ParticleCount();
    }
    EXPECT_EQ(bursts, 3);

    ps->Looping = false;
    ps->Stop(true, true);
    ps->Play();
    // Long enough for the 0.5 s duration to end; the burst at 0 lives only 0.2 s and is gone well
    // before that.
    RunFor(0.6);
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsPlaying()) << "a one-shot stops once its particles are gone";
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(EffectsTest, StopLetsParticlesLiveOnAndClearRemovesThem) {
    ParticleSystem* ps = MakeSystem();
    ps->StartLifetime = 1.0f;
    ps->Emit(7);
    EXPECT_EQ(ps->ParticleCount(), 7) << "Emit works without playing";
    ps->Play();
    // No frame runs between Play and Stop, so the emission rate adds nothing and the count stays
    // at the seven emitted by hand.
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    RunFor(0.5);
    EXPECT_EQ(ps->ParticleCount(), 7);
    // 1.1 s in total, past the lifetime of 1 s: stopped systems still age their particles.
    RunFor(0.6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Emit(3);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(EffectsTest, MaxParticlesCapsEmission) {
    ParticleSystem* ps = MakeSystem();
    ps->MaxParticles = 20;
    ps->Emit(50);
    EXPECT_EQ(ps->ParticleCount(), 20);
    // Zero is a real cap and does not mean unlimited. At 1000 a second, five frames would
    // otherwise bring about 83 particles.
    ps->MaxParticles = 0;  // the effect switch fades this to zero
    ps->Clear();
    ps->EmissionRate = 1000;
    ps->Play();
    Step(5);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(EffectsTest, SpeedGravityAndSpaces) {
    ParticleSystem* ps = MakeSystem();
    // With no angle and no radius the particle starts at the emitter and flies straight along its
    // forward axis, so its position can be worked out exactly.
    ps->ShapeAngle = 0;
    ps->ShapeRadius = 0;
    ps->StartSpeed = 2;
    ps->GravityModifier = 1;
    ps->SimulationSpace = ParticleSimulationSpace::World;
    ps->transform()->SetPosition({10, 0, 0});
    ps->transform()->SetEulerAngles({0, 90, 0});  // forward is +X
    ps->Emit(1);
    // One step of half a second: x is 10 + 2 * 0.5 = 11, and the fall speed reaches 4.905 before
    // it is applied for 0.5 s, giving about -2.45.
    Render::Simulate(0.5f);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.Position.x, 11.0f, 1e-4f);
    // Semi-implicit steps: velocity first, so one half-second step falls 9.81 * 0.25.
    EXPECT_NEAR(p.Position.y, -9.81f * 0.25f, 1e-3f);
    // World particles stay where they are when the emitter moves; local ones go with it.
    ps->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(ps->WorldBounds().center.x, 11.0f, 1e-3f);
    ps->SimulationSpace = ParticleSimulationSpace::Local;
    ps->Clear();
    ps->GravityModifier = 0;
    ps->Emit(1);
    Render::Simulate(0.5f);
    ps->transform()->SetPosition({0, 5, 0});
    EXPECT_NEAR(ps->WorldBounds().center.y, 5.0f, 1e-3f);
    // The emitter is still turned by 90 degrees, so one unit along local forward comes out as one
    // unit along world X.
    EXPECT_NEAR(ps->WorldBounds().center.x, 1.0f, 1e-3f);
}

TEST_F(EffectsTest, ParticlesDoNotTouchTheGameRandomSequence) {
    Random::InitState(42);
    float expected = Random::Value();
    // The same seed again, this time with 100 particles emitted before the draw. A single number
    // taken from the shared sequence would change the result.
    Random::InitState(42);
    ParticleSystem* ps = MakeSystem();
    ps->Emit(100);
    EXPECT_FLOAT_EQ(Random::Value(), expected);
}

TEST_F(EffectsTest, PlayAndStopReachChildSystems) {
    ParticleSystem* root = MakeSystem();
    GameObject* child = GameObject::Create("Sparks", root->transform());
    auto* sub = child->AddComponent<ParticleSystem>();
    // Puts the child in a known stopped state, so that only the parent's Play can explain it
    // playing afterwards.
    sub->Stop();
    root->Play();
    EXPECT_TRUE(sub->IsPlaying());
    root->Stop();
    EXPECT_FALSE(sub->IsPlaying());
    // Passing false keeps the call to this system and leaves its children alone.
    root->Play(false);
    EXPECT_FALSE(sub->IsPlaying());
}

TEST_F(EffectsTest, ParticlesDrawAsOneCallFacingTheCamera) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    ParticleSystem* ps = MakeSystem();
    ps->StartSpeed = 0;
    ps->Emit(25);
    Render::RenderFrame();
    ASSERT_EQ(Device.Draws.size(), 1u);
    // Two triangles for each of the 25 particles, all in a single draw.
    EXPECT_EQ(Device.Draws[0].Triangles, 50);
    EXPECT_TRUE(Device.Draws[0].State.Transparent);
}

TEST_F(EffectsTest, TrailDropsPointsAndForgetsOldOnes) {
    GameObject* go = GameObject::Create("Bee");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->Time = 0.5f;
    trail->MinVertexDistance = 0.45f;
    // Moving 0.1 a frame: a point every five frames.
    for (int f = 0; f < 20; ++f) {
        // x runs from 0.1 to 2.0, with points dropped at 0.1, 0.6, 1.1 and 1.6. A minimum distance
        // of 0.45 lies between four steps (0.4) and five (0.5), so rounding cannot shift a drop.
        // Twenty frames take a third of a second, too short for a point to expire.
        go->transform()->SetPosition({0.1f * static_cast<float>(f + 1), 0, 0});
        Step(1);
    }
    EXPECT_EQ(trail->PositionCount(), 4);
    EXPECT_NEAR(trail->GetPosition(0).x, 0.1f, 1e-4f);
    // Standing still, the points age out after half a second.
    RunFor(0.55);
    EXPECT_EQ(trail->PositionCount(), 1) << "only the point dropped where it stands";
    go->transform()->SetPosition({50, 0, 0});
    // Clearing after the jump makes the trail start afresh at 50 instead of stretching there from
    // the old place.
    trail->Clear();
    Step(1);
    EXPECT_EQ(trail->PositionCount(), 1);
    EXPECT_NEAR(trail->GetPosition(0).x, 50.0f, 1e-4f);
    // With emitting off nothing replaces the last point, so the trail empties completely once it
    // expires.
    trail->Emitting = false;
    RunFor(0.6);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(EffectsTest, LineTakesPointsInWorldOrLocalSpace) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    camGo->AddComponent<Camera>();
    GameObject* go = GameObject::Create("FishingLine");
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(0, {0, 0, 0});
    line->SetPosition(1, {1, 1, 0});
    line->SetPosition(2, {2, 0, 0});
    line->SetPosition(9, {9, 9, 9});  // ignored
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(9), Vector3::Zero());
    Render::RenderFrame();
    ASSERT_EQ(Device.Draws.size(), 1u);
    // Three points make two segments of two triangles each.
    EXPECT_EQ(Device.Draws[0].Triangles, 4);
    go->transform()->SetPosition({100, 0, 0});
    EXPECT_NEAR(line->WorldBounds().center.x, 1.0f, 1e-4f);
    // The stored points stay the same and are only read differently: centred on x = 1 in world
    // space, they lie at 100 + 1 once they count from the object.
    line->UseWorldSpace = false;
    EXPECT_NEAR(line->WorldBounds().center.x, 101.0f, 1e-4f);
}

}  // namespace
