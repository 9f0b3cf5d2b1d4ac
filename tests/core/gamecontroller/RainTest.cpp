// Rain over the player's section: its popup or the short free rain, the ripening in groups on
// the real-time clock, the diamonds after it, and the cells that change while it ripens.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/PlayerController.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "ui/PopupRain.h"
#include "ui/UIController.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/WorldController.h"

using namespace pf::test;

namespace {

class RainTest : public FarmTest {
protected:
    // Two corn fields in the player's section and one far off in another.
    void StartFarm() {
        TinyMap m;
        m.rows = {"SCC....C", "S......."};
        m.top = -2;
        m.sections = {{"Farm_1", 0}, {"Farm_2", 6}};
        m.rows[0][6] = 'S';
        StartTiny(m);
        game->IVHCGainAmount = 5;
    }
    std::vector<FieldCell*> Cells(int x, int y) {
        std::vector<FieldCell*> cells;
        for (const auto& c : FieldAt(x, y)->FieldCells) cells.push_back(c.Get());
        return cells;
    }
    std::vector<FieldCell*> SectionCells() {
        auto cells = Cells(1, -2);
        auto more = Cells(2, -2);
        cells.insert(cells.end(), more.begin(), more.end());
        return cells;
    }
    static int Ripe(const std::vector<FieldCell*>& cells) {
        int n = 0;
        for (FieldCell* c : cells) n += c->CurrentState() == Field::State::Harvest;
        return n;
    }
    int Diamonds() { return Save()->HCBalance; }
};

TEST_F(RainTest, TheSectionRipensInItsGroupsOnlyAtTheirTimesAndTheDiamondsArePaidOnce) {
    struct Case {
        bool freeRain;
        int groups;
        float step;
    } cases[] = {{false, 3, 0.15f}, {true, 10, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeRain ? "free rain" : "rain with its popup");
        Seed().FreeRain = c.freeRain;
        StartFarm();
        auto cells = SectionCells();
        auto far = Cells(7, -2);
        const int start = Diamonds();
        ASSERT_EQ(Ripe(cells), 0);

        game->StartRain();
        EXPECT_EQ(PopupRain::isShowing(), !c.freeRain);
        EXPECT_EQ(scene.player->IsFreeze, !c.freeRain);
        EXPECT_EQ(scene.ui->GameScreen->activeSelf(), c.freeRain);
        if (c.freeRain) {
            RunFor(1.9);
            EXPECT_EQ(Ripe(cells), 0) << "the free rain lasts 2 s";
        } else {
            RunFor(3);
            EXPECT_EQ(Ripe(cells), 0) << "the popup's rain ripens nothing before it closes";
            game->StopRain();
        }
        // The rain ends when the first group ripens; group j ripens j steps later, and nothing
        // ripens between two steps.
        ASSERT_TRUE(StepWhile([&] { return Ripe(cells) == 0; }, 0.2));
        const double end = engine::Time::UnscaledTime();
        auto runUntil = [&](double t) { RunFor(t - engine::Time::UnscaledTime()); };
        std::vector<int> counts{Ripe(cells)};
        for (int j = 1; j < c.groups; ++j) {
            runUntil(end + j * c.step - 0.06);
            EXPECT_EQ(Ripe(cells), counts.back()) << "before group " << j;
            runUntil(end + j * c.step + 0.04);
            counts.push_back(Ripe(cells));
        }
        EXPECT_GT(counts.front(), 0);
        EXPECT_LT(counts[counts.size() - 2], static_cast<int>(cells.size()));
        EXPECT_EQ(counts.back(), static_cast<int>(cells.size()));
        EXPECT_EQ(Ripe(far), 0) << "another section stays as it was";

        // The diamonds come 1.6 s after the rain's end, once.
        if (c.groups * c.step < 1.5) {
            runUntil(end + 1.5);
            EXPECT_EQ(Diamonds(), start);
        }
        runUntil(end + 1.7);
        EXPECT_EQ(Diamonds(), start + 5);
        RunFor(5);
        EXPECT_EQ(Diamonds(), start + 5);
        EXPECT_FALSE(scene.player->IsFreeze);
        EXPECT_TRUE(scene.ui->GameScreen->activeSelf());
        EndScene(true);
    }
}

TEST_F(RainTest, ACellPickedBeforeItsGroupRipensIsNotRipenedAgainAndGoneCellsAreSkipped) {
    StartFarm();
    auto cells = SectionCells();
    game->GrowSection(false);
    const int first = Ripe(cells);
    ASSERT_LT(first, static_cast<int>(cells.size()));
    // The cells still waiting for their group grow ripe on their own and are picked.
    std::vector<FieldCell*> picked;
    for (FieldCell* c : cells)
        if (c->CurrentState() != Field::State::Harvest) {
            c->ChangeState(Field::State::Harvest, false, false, nullptr, false, false);
            c->ChangeState(Field::State::Seed, false, false, nullptr, false, false);
            picked.push_back(c);
        }
    // And the second field goes away before its cells' groups come.
    engine::Object::Destroy(FieldAt(2, -2)->gameObject());
    RunFor(5);
    for (FieldCell* c : Cells(1, -2))
        if (std::find(picked.begin(), picked.end(), c) != picked.end())
            EXPECT_EQ(c->CurrentState(), Field::State::Seed);
}

TEST_F(RainTest, RainOverARipeSectionChangesNoCellAndStillPaysItsDiamonds) {
    StartFarm();
    auto cells = SectionCells();
    for (FieldCell* c : cells) c->ChangeState(Field::State::Harvest, false, false, nullptr, false, false);
    std::vector<int> timesRipe;
    for (FieldCell* c : cells) timesRipe.push_back(c->TimesRipe());
    const int start = Diamonds();
    game->StartRain();
    game->StopRain();
    RunFor(2.5);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i]->TimesRipe(), timesRipe[i]);
    EXPECT_EQ(Diamonds(), start + 5);
}

}  // namespace
