/*
 * Checks that an effect's particle systems are switched on and off gradually, by moving their
 * MaxParticles between 0 and 1000 over 0.4 s. The fixture builds the effect, keeps pointers to its
 * two systems and counts the events raised. Each test then calls Active or Desactive, lets time
 * run and reads the budgets and the playing state, both partway through a fade and after its end.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/EngineTest.h"
#include "world/SmoothFXActivation.h"
#include "world/WorldTypes.h"

namespace pf::test {
namespace {

using engine::Json;
using engine::ParticleSystem;

// An effect of two systems (the object's own and a child's), stopped, built from scene data.
class SmoothFXTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterWorldTypes();
        // The budget of 37 is neither end of the fade, so a system still holding it was not
        // touched by the switch. PlayOnAwake is off so that a playing system must have been
        // started by the code under test.
        const Json system = {{"type", "Engine.ParticleSystem"}, {"PlayOnAwake", false}, {"MaxParticles", 37}};
        const Json node = {
            {"name", "WaterFX"},
            {"components", Json::array({system, {{"type", "SmoothFXActivation"}, {"Systems", {".", "Spray"}}}})},
            {"children", Json::array({{{"name", "Spray"}, {"components", Json::array({system})}}})}};
        engine::GameObject* go = engine::SceneFile::Build(node, nullptr, "test.json");
        ASSERT_NE(go, nullptr);
        ASSERT_EQ(engine::SceneFile::LastProblemCount(), 0);
        fx = go->GetComponent<SmoothFXActivation>();
        ASSERT_EQ(fx->Systems.size(), 2u);
        main = fx->Systems[0].Get();
        spray = fx->Systems[1].Get();
        // The paths "." and "Spray" must lead to two different systems, or the checks on spray
        // would only repeat those on main.
        ASSERT_NE(spray, main);
        fx->OnActivated.Subscribe(nullptr, [this] { ++activated; });
        fx->OnDeactivated.Subscribe(nullptr, [this] { ++deactivated; });
        Step();
    }

    SmoothFXActivation* fx = nullptr;
    ParticleSystem* main = nullptr;
    ParticleSystem* spray = nullptr;
    int activated = 0;
    int deactivated = 0;
};

// At 0.2 s the 0.4 s fade is halfway, so the budget lies between its ends; at 0.5 s it is
// complete.
TEST_F(SmoothFXTest, ActiveStartsAtOnceAndRaisesTheBudgetOverTheSwitch) {
    EXPECT_FLOAT_EQ(fx->_switchDuration, 0.4f);
    fx->Active();
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_TRUE(spray->IsPlaying());
    RunFor(0.2);
    EXPECT_GT(main->MaxParticles, 0);
    EXPECT_LT(main->MaxParticles, 1000);
    EXPECT_EQ(spray->MaxParticles, main->MaxParticles);
    RunFor(0.3);
    EXPECT_EQ(main->MaxParticles, 1000);
    EXPECT_EQ(spray->MaxParticles, 1000);
    EXPECT_TRUE(main->IsPlaying());
}

TEST_F(SmoothFXTest, DesactiveTwiceThenActiveFadesOutOnceThenInFromZero) {
    fx->Active();
    RunFor(0.5);
    fx->Desactive();
    EXPECT_EQ(deactivated, 1);
    RunFor(0.2);
    EXPECT_TRUE(main->IsPlaying()) << "stops only once faded out";
    EXPECT_GT(main->MaxParticles, 0);
    RunFor(0.3);
    EXPECT_EQ(main->MaxParticles, 0);
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_FALSE(spray->IsPlaying());
    // The flag stays set after the fade-out has ended, which is how the second Desactive below can
    // be told from a first one.
    EXPECT_TRUE(fx->_isDisabling);

    fx->Desactive();  // ignored: no event, no second fade from 1000
    EXPECT_EQ(deactivated, 1);
    Step();
    EXPECT_EQ(main->MaxParticles, 0);

    fx->Active();
    EXPECT_FALSE(fx->_isDisabling);
    EXPECT_TRUE(main->IsPlaying());
    Step();
    // Only one frame has passed since Active, so a budget this low shows that the fade did not
    // carry on from 1000.
    EXPECT_LT(main->MaxParticles, 200) << "fades in from 0";
    RunFor(0.5);
    EXPECT_EQ(main->MaxParticles, 1000);
    EXPECT_EQ(activated, 2);
}

// The fade-out is cut off at 0.1 s with 0.3 s to go. The last run of 0.6 s passes both that old
// end and the end of the new 0.4 s fade-in, so a leftover stop would be seen.
TEST_F(SmoothFXTest, ActiveDuringAFadeOutIsNotUndoneWhenThatFadeWouldHaveEnded) {
    fx->Active();
    RunFor(0.5);
    fx->Desactive();
    RunFor(0.1);
    fx->Active();
    RunFor(0.6);
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_EQ(main->MaxParticles, 1000);
}

// With ControlledByAnim set, both calls leave the playing state, the budget, the flag and the
// events alone. Play is called by hand so that Desactive has something it could wrongly stop.
TEST_F(SmoothFXTest, AnEffectDrivenByAnimationIgnoresTheSwitch) {
    fx->ControlledByAnim = true;
    fx->Active();
    RunFor(0.5);
    EXPECT_FALSE(main->IsPlaying());
    EXPECT_EQ(main->MaxParticles, 37);
    main->Play();
    fx->Desactive();
    RunFor(0.5);
    EXPECT_TRUE(main->IsPlaying());
    EXPECT_EQ(main->MaxParticles, 37);
    EXPECT_FALSE(fx->_isDisabling);
    EXPECT_EQ(activated + deactivated, 0);
}

// One of the two systems goes at 0.1 s, in the middle of the fade-in. The rest of that fade, and a
// later fade-out that still has the dead reference in its list, must complete for main.
TEST_F(SmoothFXTest, ASystemDestroyedMidFadeLeavesTheOthersFading) {
    fx->Active();
    RunFor(0.1);
    engine::Object::Destroy(spray->gameObject());
    RunFor(0.5);
    EXPECT_EQ(main->MaxParticles, 1000);
    fx->Desactive();  // one of its systems is gone now
    RunFor(0.5);
    EXPECT_EQ(main->MaxParticles, 0);
    EXPECT_FALSE(main->IsPlaying());
}

}  // namespace
}  // namespace pf::test
