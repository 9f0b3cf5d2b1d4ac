/*
 * Checks how a human's tool records are read from scene data, written back and patched with a
 * skin's tools. A small holder component carries one full record and one of replacements, and is
 * registered by the fixture under a name that scene data can use. The human is built with two kits
 * of equally named parts below it, so a reference to the wrong kit shows up as a different object.
 * Patching then moves the full record's references from the first kit to the second.
 */
#include <gtest/gtest.h>

#include "core/FarmerMode.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "tests/core/components/ComponentsFixture.h"

namespace pf::test {
namespace {

using engine::Json;

// Stands in for the humans that carry tool sets in their scene data.
class ToolSetHolder : public engine::Behaviour {
public:
    // Mode is the full record in use; SkinTools holds only what a skin replaces, and is what
    // Mode.Patch takes.
    FarmerMode Mode;
    FarmerModePatcher SkinTools;
};

class FarmerModeTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        // Has to run before any Build, since the scene data below names this type and its two
        // fields as strings.
        engine::Reflect<ToolSetHolder>("ToolSetHolder")
            .Base<engine::Behaviour>()
            .Field("Mode", &ToolSetHolder::Mode)
            .Field("SkinTools", &ToolSetHolder::SkinTools);
    }

    // The tool set of the "Base" kit, worn with the given colour.
    static Json BaseMode(const char* color) {
        // The paths start below the root of the built tree, so "Base/Scythe" is the Scythe under
        // the human's Base child. The key "Sycthe" is spelled as the record registers it; "Scythe"
        // is an unknown key, which a test below relies on.
        return {{"FarmerColor", color},      {"Sycthe", "Base/Scythe"}, {"SeedBag", "Base/Bag"},
                {"WaterCan", "Base/Can"},    {"WaterFX", "Base/Water"}, {"SeedFX", "Base/Seed"},
                {"BoundWater", {1, 2, 3}},   {"BoundSeed", {4, 5, 6}},  {"SlashingSpeed", 1.5}};
    }

    // A human with two tool kits below it: "Base" and "Skin", each with a scythe, a seed bag,
    // a can and two effects.
    engine::GameObject* BuildHuman(const Json& holder) {
        // Water and Seed carry a component because the effect fields refer to a
        // SmoothFXActivation, while the tool fields refer to plain objects.
        auto kit = [](const std::string& name) {
            return Node(name, Json::array(),
                        Json::array({Node("Scythe", Json::array()), Node("Bag", Json::array()),
                                     Node("Can", Json::array()),
                                     Node("Water", Json::array({{{"type", "SmoothFXActivation"}}})),
                                     Node("Seed", Json::array({{{"type", "SmoothFXActivation"}}}))}));
        };
        return Build(Node("Human", Json::array({holder}), Json::array({kit("Base"), kit("Skin")})));
    }
};

TEST_F(FarmerModeTest, SceneDataFillsBothRecordsWithTheirObjectsResolved) {
    engine::GameObject* human = BuildHuman({{"type", "ToolSetHolder"},
                                            {"Mode", BaseMode("#FF8000FF")},
                                            {"SkinTools",
                                             {{"Sycthe", "Skin/Scythe"},
                                              {"WaterFX", "Skin/Water"},
                                              {"SeedFX", "Skin/Seed"}}}});
    const auto* h = human->GetComponent<ToolSetHolder>();
    engine::Transform* base = human->transform()->Find("Base");
    ASSERT_NE(base, nullptr);
    // The colour is read as RRGGBBAA: FF, 80, 00, FF gives 1, 128/255, 0, 1.
    EXPECT_EQ(h->Mode.FarmerColor, engine::Color(1, 128.0f / 255.0f, 0, 1));
    EXPECT_EQ(h->Mode.Sycthe.Get(), base->Find("Scythe")->gameObject());
    EXPECT_EQ(h->Mode.WaterCan.Get(), base->Find("Can")->gameObject());
    // The path names an object, but the field's type decides what is stored: here the component
    // found on it.
    EXPECT_EQ(h->Mode.SeedFX.Get(), base->Find("Seed")->GetComponent<SmoothFXActivation>());
    EXPECT_EQ(h->Mode.BoundSeed, engine::Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(h->Mode.SlashingSpeed, 1.5f);
    EXPECT_TRUE(h->SkinTools.WaterFX);
    EXPECT_FALSE(h->SkinTools.SeedBag) << "a tool the skin does not bring stays none";

    // The written form reads back to the same records.
    Json written = engine::SceneFile::Serialize(human);
    // The first tree goes once its written form is taken, so the second one's references can only
    // lead to its own objects. The pointers h and base are not used after this.
    engine::Object::Destroy(human);
    Step();
    engine::GameObject* again = Build(written);
    const auto* h2 = again->GetComponent<ToolSetHolder>();
    EXPECT_EQ(h2->Mode.SeedFX.Get(),
              again->transform()->Find("Base/Seed")->GetComponent<SmoothFXActivation>());
    EXPECT_EQ(h2->Mode.BoundWater, engine::Vector3(1, 2, 3));
    EXPECT_EQ(h2->SkinTools.Sycthe.Get(), again->transform()->Find("Skin/Scythe")->gameObject());
}

TEST_F(FarmerModeTest, AnUnknownKeyIsReportedAndTheKnownOnesStillRead) {
    engine::ScopedLogCapture log;
    // Built through SceneFile directly, because the fixture's Build fails the test on any reported
    // problem and here exactly one is expected.
    engine::GameObject* human = engine::SceneFile::Build(
        Node("Human", Json::array({{{"type", "ToolSetHolder"}, {"Mode", {{"Scythe", "x"}, {"SlashingSpeed", 2}}}}})),
        nullptr, "test.json");
    EXPECT_EQ(engine::SceneFile::LastProblemCount(), 1);
    EXPECT_FLOAT_EQ(human->GetComponent<ToolSetHolder>()->Mode.SlashingSpeed, 2.0f);
}

TEST_F(FarmerModeTest, PatchSwapsTheToolsAndEffectsAndKeepsColourBoundsAndSpeed) {
    engine::GameObject* human = BuildHuman({{"type", "ToolSetHolder"},
                                            {"Mode", BaseMode("#102030FF")},
                                            {"SkinTools",
                                             {{"Sycthe", "Skin/Scythe"},
                                              {"SeedBag", "Skin/Bag"},
                                              {"WaterCan", "Skin/Can"},
                                              {"WaterFX", "Skin/Water"},
                                              {"SeedFX", "Skin/Seed"}}}});
    auto* h = human->GetComponent<ToolSetHolder>();
    // A copy by value, taken before the patch, to compare the untouched fields with.
    const FarmerMode before = h->Mode;
    h->Mode.Patch(h->SkinTools);

    engine::Transform* skin = human->transform()->Find("Skin");
    EXPECT_EQ(h->Mode.Sycthe.Get(), skin->Find("Scythe")->gameObject());
    EXPECT_EQ(h->Mode.SeedBag.Get(), skin->Find("Bag")->gameObject());
    EXPECT_EQ(h->Mode.WaterCan.Get(), skin->Find("Can")->gameObject());
    EXPECT_EQ(h->Mode.WaterFX.Get(), skin->Find("Water")->GetComponent<SmoothFXActivation>());
    EXPECT_EQ(h->Mode.SeedFX.Get(), skin->Find("Seed")->GetComponent<SmoothFXActivation>());
    // Colour, bounds and speed have no counterpart in the skin's data, so they must come through
    // exactly equal, with no tolerance.
    EXPECT_EQ(h->Mode.FarmerColor, before.FarmerColor);
    EXPECT_EQ(h->Mode.BoundWater, before.BoundWater);
    EXPECT_EQ(h->Mode.BoundSeed, before.BoundSeed);
    EXPECT_EQ(h->Mode.SlashingSpeed, before.SlashingSpeed);
}

}  // namespace
}  // namespace pf::test
