// The farmer at work on a field: the cells under its tool advance with the tool of their state,
// a wrong tool is put away without working anything, the scythe swings while a ripe cell is in
// reach, and leaving the field ends the work.
#include <gtest/gtest.h>

#include <vector>

#include "actors/HumanSkin.h"
#include "core/GameController.h"
#include "tests/actors/ActorTest.h"
#include "world/Field.h"
#include "world/FieldCell.h"

using engine::Vector3;
using AnimState = HumanController::AnimState;

namespace pf::test {
namespace {

class FieldWorkTest : public ActorTest {
protected:
    // A Corn field right of the start (cells x 7..11, z -17..-13); the farmer on its left
    // edge looking along +x.
    Field& StartOnField() {
        TinyMap map;
        map.rows = {"SCS"};
        map.top = -3;
        StartTiny(map);
        Put({7.5f, 0, -15}, 90);
        Field* field = FieldAt(1, -3);
        EXPECT_TRUE(field);
        return *field;
    }
    static FieldCell* CellAt(Field& field, int x, int z) {
        for (const auto& c : field.FieldCells)
            if (FieldCell* cell = c.Get()) {
                const Vector3 p = cell->transform()->Position();
                if (static_cast<int>(p.x) == x && static_cast<int>(p.z) == z) return cell;
            }
        return nullptr;
    }
    static std::vector<float> Timers(Field& field) {
        std::vector<float> t;
        for (const auto& c : field.FieldCells) t.push_back(c->Timer());
        return t;
    }
    static void Ripen(Field& field) {
        field.CompleteState(Field::State::Seed, true);
        field.CompleteState(Field::State::Water, true);
    }
};

TEST_F(FieldWorkTest, TheCellsUnderTheToolAdvanceWithTheToolOfTheirState) {
    Field& field = StartOnField();
    Farmer().TakeTool(0);
    Step();
    EXPECT_TRUE(Farmer().IsWorking());
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Seeding);
    EXPECT_FLOAT_EQ(Farmer().SpeedMultiplier(), 0.4f);
    // The seed bag's reach: 1.2 around the point 1.2 ahead. The cell there is sown after its
    // crop's 1.2 s; one out of reach is not.
    FieldCell* ahead = CellAt(field, 9, -15);
    FieldCell* far = CellAt(field, 11, -17);
    ASSERT_TRUE(ahead && far);
    RunFor(1.1);
    EXPECT_EQ(ahead->CurrentState(), Field::State::Seed);
    RunFor(0.2);
    EXPECT_EQ(ahead->CurrentState(), Field::State::Water);
    EXPECT_EQ(far->CurrentState(), Field::State::Seed);
    EXPECT_EQ(far->Timer(), 0);
    // The bag shows in the hand, the other tools do not.
    HumanSkin* skin = Farmer().SkinInstance.Get();
    EXPECT_TRUE(skin->Tools[0].Objs[0]->activeSelf());
    EXPECT_FALSE(skin->Tools[1].Objs[0]->activeSelf());
    EXPECT_FALSE(skin->Tools[2].Objs[0]->activeSelf());
}

TEST_F(FieldWorkTest, AToolThatIsNotTheFieldsIsPutAwayWorkingNothing) {
    Field& field = StartOnField();
    Step();
    Farmer().TakeTool(2);  // the scythe on a field to sow
    const std::vector<float> before = Timers(field);
    Step();
    EXPECT_EQ(Timers(field), before);
    EXPECT_NE(Farmer().FieldTool, 2);
    EXPECT_FLOAT_EQ(Farmer().SpeedMultiplier(), 1.0f);
    EXPECT_EQ(Farmer().CurrentField.Get(), &field);
}

TEST_F(FieldWorkTest, TheScytheSwingsWhileARipeCellIsInReachAndCutsWhatIsUnderIt) {
    Field& field = StartOnField();
    Ripen(field);
    ASSERT_EQ(field.FieldState(), Field::State::Harvest);
    Farmer().TakeTool(2);
    // The scythe waits for a ripe cell: none of its work shows until the step finds one.
    EXPECT_NE(Farmer().CurAnimState(), AnimState::Harvesting);
    Step();
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Harvesting);
    EXPECT_FLOAT_EQ(Farmer().SpeedMultiplier(), 0.4f);
    // The box 1 ahead takes the cells at x 8 and 9; a cut of 1.8 s brings one back to seed.
    FieldCell* cut = CellAt(field, 8, -15);
    ASSERT_TRUE(cut);
    RunFor(1.9);
    EXPECT_EQ(cut->CurrentState(), Field::State::Seed);
    EXPECT_EQ(field.FieldState(), Field::State::Harvest);

    // With nothing ripe left in reach the swing stops a second after the last ripe cell.
    for (const auto& c : field.FieldCells)
        if ((c->transform()->Position() - Where()).Magnitude() < 3)
            c->ChangeState(Field::State::Seed, false, false, nullptr, true, true);
    RunFor(0.9);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Harvesting);
    RunFor(0.2);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Idle);
    EXPECT_FLOAT_EQ(Farmer().SpeedMultiplier(), 1.0f);
}

TEST_F(FieldWorkTest, LeavingTheFieldPutsTheToolAwayAndEndsTheWork) {
    Field& field = StartOnField();
    Farmer().TakeTool(0);
    Step();
    ASSERT_EQ(Farmer().CurrentField.Get(), &field);
    Put({3, 0, -15});
    Step();
    EXPECT_FALSE(Farmer().CurrentField);
    EXPECT_EQ(Farmer().FieldTool, -1);
    EXPECT_EQ(Farmer().CurAnimState(), AnimState::Idle);
    EXPECT_EQ(Farmer().TaskInt(), HumanController::NoTask);
}

}  // namespace
}  // namespace pf::test
