// A crop cell's plant follows its state with the shipped plant templates: a new plant pops up
// through its growth animator inside its sway rig, an instant change (off screen, a load)
// shows it grown at once, and a harvest takes the plant and its rig away.
#include <gtest/gtest.h>

#include "actors/CropMover.h"
#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Grower.h"
#include "world/WheatGrower.h"

namespace pf::test {
namespace {

using State = Field::State;
using engine::Vector3;

class GrowthVisualsTest : public WorldTest {
protected:
    FieldCell* FirstCell(char crop) {
        TinyMap m;
        m.rows = {std::string("S") + crop};
        m.left = 0;
        m.top = -3;
        LoadTiny(m);
        Field* field = FieldAt(1, -3);
        EXPECT_TRUE(field && !field->FieldCells.empty());
        return field ? field->FieldCells.front().Get() : nullptr;
    }
    static Grower* GrowerOf(FieldCell* cell) {
        engine::GameObject* shown = cell->CurrentCropObject();
        return shown ? shown->GetComponentInChildren<Grower>(true) : nullptr;
    }
    static Vector3 Visual(Grower* g) { return g->VisualRoot->LocalScale(); }
};

TEST_F(GrowthVisualsTest, ANewPlantPopsUpInsideItsSwayRigAndAHarvestTakesItAway) {
    FieldCell* cell = FirstCell('C');
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->CurrentState(), State::Seed);
    EXPECT_EQ(cell->CurrentCropObject(), nullptr) << "nothing grows on a seed bed";

    cell->ChangeState(State::Water, true, false, nullptr, false, false);
    Grower* sprout = GrowerOf(cell);
    ASSERT_TRUE(sprout);
    // The plant stands in its rig: the rig's base sways it as the farmer walks through.
    engine::GameObject* rig = cell->CurrentCropObject();
    EXPECT_NE(rig, sprout->gameObject());
    EXPECT_TRUE(rig->GetComponent<CropMover>());
    EXPECT_EQ(Visual(sprout), Vector3::Zero()) << "unseen while it waits";
    ASSERT_TRUE(StepWhile([&] { return !sprout->IsGrowing; }, 1));
    ASSERT_TRUE(StepWhile([&] { return sprout->IsGrowing; }, 2));
    EXPECT_EQ(Visual(sprout), sprout->EndScale);

    engine::Ref<engine::GameObject> oldRig(rig);
    cell->ChangeState(State::Harvest, false, false, nullptr, true, false);
    Step();
    EXPECT_FALSE(oldRig) << "the sprout went with its rig";
    Grower* ripe = GrowerOf(cell);
    ASSERT_TRUE(ripe);
    EXPECT_FALSE(ripe->IsGrowing);
    EXPECT_EQ(Visual(ripe), ripe->EndScale) << "off screen the plant is grown at once";

    engine::Ref<engine::GameObject> ripeRig(cell->CurrentCropObject());
    cell->ChangeState(State::Seed, false, false, nullptr, true, false);
    Step();
    EXPECT_FALSE(ripeRig);
    EXPECT_EQ(cell->CurrentCropObject(), nullptr);
}

TEST_F(GrowthVisualsTest, RipeWheatIsGoldAtOnceWhenLoadedRipe) {
    FieldCell* cell = FirstCell('W');
    ASSERT_TRUE(cell);
    cell->ChangeState(State::Harvest, false, false, nullptr, true, true);
    auto* wheat = dynamic_cast<WheatGrower*>(GrowerOf(cell));
    ASSERT_TRUE(wheat) << "wheat ripens with its own growth animator";
    ASSERT_TRUE(wheat->Renderer);
    const engine::Color c = wheat->Renderer->PropertyBlock().GetColor("_Color");
    EXPECT_NEAR(c.r, wheat->GrownColor.r, 1e-4f);
    EXPECT_NEAR(c.g, wheat->GrownColor.g, 1e-4f);
    EXPECT_NEAR(c.b, wheat->GrownColor.b, 1e-4f);
}

}  // namespace
}  // namespace pf::test
