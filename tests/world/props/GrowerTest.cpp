// Plants pop up through their growth: the wait, the two phases, the instant form, the chained
// grower and the variants' own touches, each built from scene data as the plant templates are.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"
#include "world/Grower.h"
#include "world/PumpkinGrower.h"
#include "world/WheatGrower.h"
#include "world/WorldTypes.h"

namespace pf::test {
namespace {

using engine::Json;
using engine::Vector3;

// Scene types are registered before each test, because Plant builds its objects from type names.
// Each test then runs engine time forward and reads the scale, colour and active state that the
// grower leaves on the children.
class GrowerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterWorldTypes();
    }
    // A plant whose growth animator (of `type`, with `fields`) scales ./Visual; ./Bloom is
    // shown when it has grown and carries a grower of its own.
    engine::GameObject* Plant(const std::string& type, Json fields) {
        // The caller's fields are kept and only the type and the child paths are added, so one set
        // of phases can serve several plant kinds.
        fields["type"] = type;
        fields["VisualRoot"] = "./Visual";
        fields["ActiveOnGrown"] = "./Bloom";
        fields["DesactiveOnGrown"] = "./Bud";
        // The chained grower names its own object as the visual and has short phases without a
        // delay given, so its start can be seen soon after Bloom is shown.
        const Json bloomGrower = {{"type", "Grower"}, {"VisualRoot", "."}, {"StartPhaseTime", 0.2}, {"EndPhaseTime", 0.2}};
        const Json node = {
            {"name", "Plant"},
            {"components", Json::array({fields})},
            {"children", Json::array({{{"name", "Visual"},
                                       {"components", Json::array({{{"type", "Engine.MeshFilter"}}, {{"type", "Engine.MeshRenderer"}}})}},
                                      {{"name", "Bloom"}, {"active", false}, {"components", Json::array({bloomGrower})}},
                                      {{"name", "Bud"}}})}};
        engine::GameObject* go = engine::SceneFile::Build(node, nullptr, "plant.json");
        // A misspelt field or a path that finds nothing should count as a load problem, so the
        // build has to end with none.
        EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
        return go;
    }
    static Vector3 ScaleOf(engine::GameObject* plant, const char* child) {
        return plant->transform()->Find(child)->LocalScale();
    }
    // Alpha is not compared; the tolerance absorbs the rounding of 8-bit hex colours turned into
    // floats.
    static void ExpectNear(const engine::Color& a, const engine::Color& b) {
        EXPECT_NEAR(a.r, b.r, 1e-4f);
        EXPECT_NEAR(a.g, b.g, 1e-4f);
        EXPECT_NEAR(a.b, b.b, 1e-4f);
    }
    // The timeline the tests count on: a wait of 1.0 s, then 0.4 s from StartScale to MiddleScale
    // and 0.4 s on to EndScale, so a full growth ends at 1.8 s. Linear eases make the halfway
    // values easy to foresee.
    static Json Phases() {
        return {{"Delay", 1.0}, {"StartScale", {0.5, 0.5, 0.5}}, {"MiddleScale", {1.5, 1.5, 1.5}},
                {"EndScale", {1, 2, 1}}, {"StartPhaseTime", 0.4}, {"StartPhaseEase", "Linear"},
                {"EndPhaseTime", 0.4}, {"EndPhaseEase", "Linear"}};
    }
};

// The checks fall at 0.9 s, still in the wait; at 1.2 s, halfway through the first phase, where x
// is near 1.0 between 0.5 and 1.5; and at 1.8 s, when both phases are done.
TEST_F(GrowerTest, AGrowthWaitsUnseenThenRunsBothPhasesAndGrowsTheChainedPlant) {
    engine::GameObject* plant = Plant("Grower", Phases());
    Step();
    Grower* grower = plant->GetComponent<Grower>();
    EXPECT_EQ(grower->StartPhaseEase, engine::Ease::Linear);
    grower->Grow(false);
    EXPECT_EQ(ScaleOf(plant, "Visual"), Vector3::Zero());
    RunFor(0.9);
    EXPECT_EQ(ScaleOf(plant, "Visual"), Vector3::Zero()) << "nothing shows during the wait";
    EXPECT_FALSE(grower->IsGrowing);
    RunFor(0.3);
    EXPECT_TRUE(grower->IsGrowing);
    const Vector3 first = ScaleOf(plant, "Visual");
    EXPECT_GT(first.x, 0.5f);
    EXPECT_LT(first.x, 1.5f);
    RunFor(0.6);
    EXPECT_FALSE(grower->IsGrowing);
    EXPECT_EQ(ScaleOf(plant, "Visual"), Vector3(1, 2, 1));
    engine::GameObject* bloom = plant->transform()->Find("Bloom")->gameObject();
    EXPECT_TRUE(bloom->activeSelf());
    EXPECT_FALSE(plant->transform()->Find("Bud")->gameObject()->activeSelf());
    Grower* next = bloom->GetComponent<Grower>();
    // The chained growth may begin some frames after Bloom is shown, so its start is waited for
    // within a short limit.
    EXPECT_TRUE(StepWhile([&] { return !next->IsGrowing; }, 0.2)) << "the shown plant grows in its turn";
}

// With the time scale at 0, 1.1 s is enough to finish the 1.0 s wait, but the first phase stays on
// its opening value of 0.5.
TEST_F(GrowerTest, TheWaitRunsOnRealTimeWhileTheGameIsStopped) {
    engine::GameObject* plant = Plant("Grower", Phases());
    Step();
    engine::Time::SetTimeScale(0);
    plant->GetComponent<Grower>()->Grow(false);
    RunFor(1.1);
    EXPECT_TRUE(plant->GetComponent<Grower>()->IsGrowing);
    EXPECT_EQ(ScaleOf(plant, "Visual"), Vector3(0.5f, 0.5f, 0.5f)) << "the phases themselves wait for the game";
    // The time scale is global, so it is put back for whatever runs next.
    engine::Time::SetTimeScale(1);
}

// The end scale has to be there right after the call, with no step in between. Bloom is shown but
// its own grower stays idle.
TEST_F(GrowerTest, AnInstantGrowthTakesTheEndAtOnceAndLeavesTheChainedPlantAsItIs) {
    Json fields = Phases();
    fields["FromZero"] = false;
    engine::GameObject* plant = Plant("Grower", fields);
    Step();
    Grower* grower = plant->GetComponent<Grower>();
    grower->Grow(true);
    EXPECT_EQ(ScaleOf(plant, "Visual"), Vector3(1, 2, 1));
    EXPECT_FALSE(grower->IsGrowing);
    engine::GameObject* bloom = plant->transform()->Find("Bloom")->gameObject();
    EXPECT_TRUE(bloom->activeSelf());
    // Two seconds outlast the 1.8 s of a normal growth, so one wrongly started in the background
    // would show up here.
    RunFor(2);
    EXPECT_FALSE(grower->IsGrowing);
    EXPECT_FALSE(bloom->GetComponent<Grower>()->IsGrowing);
    EXPECT_EQ(bloom->transform()->LocalScale(), Vector3::One()) << "the chained plant was not grown";
}

// The plant goes about ten frames into its wait, and the run then passes the moment the phases
// would have begun. No tween may be left working on the destroyed objects.
TEST_F(GrowerTest, APlantDestroyedDuringItsWaitEndsItsGrowthQuietly) {
    engine::GameObject* plant = Plant("Grower", Phases());
    Step();
    plant->GetComponent<Grower>()->Grow(false);
    Step(10);
    engine::Object::Destroy(plant);
    RunFor(2);
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
}

TEST_F(GrowerTest, PumpkinsGrowToRandomSizesBetweenTheirBoundsMostlySmall) {
    Json fields = Phases();
    fields["MinEndScale"] = {1, 1, 1};
    fields["MaxEndScale"] = {2, 2, 2};
    // A fixed seed gives the same 200 sizes on each run, so the share counted below does not vary
    // by chance.
    engine::Random::InitState(7);
    int small = 0;
    const int n = 200;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* plant = Plant("PumpkinGrower", fields);
        auto* pumpkin = plant->GetComponent<PumpkinGrower>();
        pumpkin->Grow(true);
        const float s = ScaleOf(plant, "Visual").x;
        ASSERT_GE(s, 1.0f);
        ASSERT_LE(s, 2.0f);
        if (s < 1.5f) ++small;
        // Euler angles may come back in the range 0 to 360, so 358 is read as -2 before it is held
        // against the 5 degree limit. The extra 0.01 is for rounding.
        const Vector3 tilt = plant->transform()->LocalEulerAngles();
        const float x = tilt.x > 180 ? tilt.x - 360 : tilt.x;
        ASSERT_LE(std::abs(x), 5.01f);
        engine::Object::DestroyImmediate(plant);
    }
    // u^1.5 below one half for u below 0.63: about 63 in a hundred are the smaller half.
    EXPECT_GT(small, n * 55 / 100);
    // With 200 plants the two bounds are 110 and 144, around an expected count of about 126.
    EXPECT_LT(small, n * 72 / 100);
}

// Red goes from 0 in the base colour to 1 in the grown one, which makes it the channel that shows
// progress. At 1.4 s the growth is 0.4 s into its 0.8 s, so red lies strictly between the ends; at
// 2.4 s it is over.
TEST_F(GrowerTest, WheatRipensFromItsBaseColourToItsGrownColour) {
    Json fields = Phases();
    fields["Renderer"] = "./Visual";
    fields["BaseColor"] = "#00FF00FF";
    fields["GrownColor"] = "#FFD000FF";
    fields["GrownColorEmissive"] = "#202000FF";
    engine::GameObject* plant = Plant("WheatGrower", fields);
    Step();
    auto* renderer = plant->transform()->Find("Visual")->gameObject()->GetComponent<engine::MeshRenderer>();
    // The colour is read from the renderer's property block, where the grower writes it, and not
    // from the material.
    auto color = [&] { return renderer->PropertyBlock().GetColor("_Color"); };
    plant->GetComponent<WheatGrower>()->Grow(false);
    ExpectNear(color(), engine::Color(0, 1, 0, 1));
    RunFor(1.4);
    const engine::Color mid = color();
    EXPECT_GT(mid.r, 0.05f);
    EXPECT_LT(mid.r, 0.95f);
    RunFor(1.0);
    ExpectNear(color(), engine::Color(1, 0xD0 / 255.0f, 0, 1));

    // A second, fresh plant is used because the first is already ripe and could not show that the
    // instant form sets the colours itself.
    engine::GameObject* other = Plant("WheatGrower", fields);
    Step();
    other->GetComponent<WheatGrower>()->Grow(true);
    auto* r2 = other->transform()->Find("Visual")->gameObject()->GetComponent<engine::MeshRenderer>();
    ExpectNear(r2->PropertyBlock().GetColor("_Color"), engine::Color(1, 0xD0 / 255.0f, 0, 1));
    ExpectNear(r2->PropertyBlock().GetColor("_EmissionColor"), engine::Color(0x20 / 255.0f, 0x20 / 255.0f, 0, 1));
}

}  // namespace
}  // namespace pf::test
