// Paths over a section's open parcels: the cost of entering each, what links, the heap order
// that settles equal routes, the cache per source and the sides a walker may cross.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Dijkstra.h"
#include "world/Parcel.h"
#include "world/WorldSection.h"

namespace pf::test {
namespace {

using Path = std::optional<std::vector<GridXY>>;

class PathFindingTest : public WorldTest {
protected:
    Path Find(GridXY from, GridXY to) {
        Parcel* a = ParcelAt(from.first, from.second);
        Parcel* b = ParcelAt(to.first, to.second);
        if (!a || !b) return std::nullopt;
        auto found = a->FindPathTo(*b);
        if (!found) return std::nullopt;
        std::vector<GridXY> out;
        for (Parcel* p : *found) out.push_back({p->Index().x, p->Index().y});
        return out;
    }
};

struct PathCase {
    const char* name;
    std::vector<std::string> rows;  // top row at grid y 0, first column at x 0
    std::vector<GridXY> barns;
    std::vector<std::pair<GridXY, int>> weights;
    GridXY from, to;
    Path expected;
};

const PathCase kCases[] = {
    {"a row", {"SSS"}, {}, {}, {0, 0}, {2, 0}, std::vector<GridXY>{{1, 0}, {2, 0}}},
    {"to itself", {"SSS"}, {}, {}, {1, 0}, {1, 0}, std::vector<GridXY>{}},
    // Equal routes: the queue's order picks one, the same on every run.
    {"square, down first", {"SS", "SS"}, {}, {}, {0, 0}, {1, -1}, std::vector<GridXY>{{0, -1}, {1, -1}}},
    {"square, left first", {"SS", "SS"}, {}, {}, {1, -1}, {0, 0}, std::vector<GridXY>{{0, -1}, {0, 0}}},
    {"square, across", {"SS", "SS"}, {}, {}, {1, 0}, {0, -1}, std::vector<GridXY>{{0, 0}, {0, -1}}},
    {"three by three", {"SSS", "SSS", "SSS"}, {}, {}, {0, 0}, {2, -2},
     std::vector<GridXY>{{0, -1}, {1, -1}, {2, -1}, {2, -2}}},
    {"three by three back", {"SSS", "SSS", "SSS"}, {}, {}, {2, -2}, {0, 0},
     std::vector<GridXY>{{2, -1}, {1, -1}, {1, 0}, {0, 0}}},
    // A weight of 50 makes entering cost 150: the equal route avoiding it wins.
    {"weight avoided", {"SS", "SS"}, {}, {{{0, -1}, 50}}, {0, 0}, {1, -1}, std::vector<GridXY>{{1, 0}, {1, -1}}},
    {"weight avoided, longer grid", {"SSS", "SSS", "SSS"}, {}, {{{0, -1}, 50}}, {0, 0}, {2, -2},
     std::vector<GridXY>{{1, 0}, {1, -1}, {2, -1}, {2, -2}}},
    // Around a locked parcel.
    {"detour", {"SSS", "S.S", "SSS"}, {}, {}, {0, -1}, {2, -1},
     std::vector<GridXY>{{0, 0}, {1, 0}, {2, 0}, {2, -1}}},
    // A barn is entered and left only through the parcel below it.
    {"into a barn", {"SSS", "SSS"}, {{1, 0}}, {}, {0, 0}, {1, 0}, std::vector<GridXY>{{0, -1}, {1, -1}, {1, 0}}},
    {"out of a barn", {"SSS", "SSS"}, {{1, 0}}, {}, {1, 0}, {2, 0}, std::vector<GridXY>{{1, -1}, {2, -1}, {2, 0}}},
    {"barn over locked land", {"SSS", "S.S"}, {{1, 0}}, {}, {0, 0}, {1, 0}, std::nullopt},
    {"cut off", {"SS.S"}, {}, {}, {0, 0}, {3, 0}, std::nullopt},
    {"locked target", {"SS."}, {}, {}, {0, 0}, {2, 0}, std::nullopt},
};

TEST_F(PathFindingTest, PathsOverSmallGrids) {
    for (const PathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TinyMap m;
        m.rows = c.rows;
        for (GridXY b : c.barns) m.barns[b] = TinyBarn{};
        LoadTiny(m);
        for (auto [at, w] : c.weights) ParcelAt(at.first, at.second)->pathfindingWeight = w;
        EXPECT_EQ(Find(c.from, c.to), c.expected);
        // Asked again, the cached search answers the same.
        EXPECT_EQ(Find(c.from, c.to), c.expected);
        EndScene(true);
    }
}

TEST_F(PathFindingTest, NoPathLeavesItsSectionEvenBetweenGridNeighbours) {
    TinyMap m;
    m.rows = {"SSSS"};
    m.sections = {{"West_1", 0}, {"East_2", 2}};
    LoadTiny(m);
    EXPECT_EQ(Find({1, 0}, {2, 0}), std::nullopt);
    EXPECT_EQ(Find({2, 0}, {3, 0}), (std::vector<GridXY>{{3, 0}}));
}

TEST_F(PathFindingTest, AParcelJoiningRunsAFreshSearchFromACachedSource) {
    TinyMap m;
    m.rows = {"SSS", "S.S", "SSS"};
    LoadTiny(m);
    WorldSection* section = Section("Farm_1");
    ASSERT_EQ(Find({0, -1}, {2, -1}), (std::vector<GridXY>{{0, 0}, {1, 0}, {2, 0}, {2, -1}}));
    EXPECT_EQ(section->PathFindingCache().size(), 1u);
    ParcelAt(1, -1)->Unlock(true);
    EXPECT_TRUE(section->PathFindingCache().empty());
    EXPECT_EQ(Find({0, -1}, {2, -1}), (std::vector<GridXY>{{1, -1}, {2, -1}}));
}

TEST_F(PathFindingTest, AParcelOutsideEveryGraphHasNoPath) {
    TinyMap m;
    m.rows = {"S.S"};
    LoadTiny(m);
    Parcel* locked = ParcelAt(1, 0);
    EXPECT_EQ(locked->PathFindingId(), -1);
    EXPECT_FALSE(ParcelAt(0, 0)->FindPathTo(*locked));
    EXPECT_FALSE(locked->FindPathTo(*ParcelAt(0, 0)));
}

TEST_F(PathFindingTest, TheQueueGivesItsLeastDistanceFirstAndNoneWhenEmpty) {
    std::vector<Parcel*> nodes;
    for (int d : {30, 10, 20, 0}) {
        auto* p = engine::GameObject::Create("Node")->AddComponent<Parcel>();
        p->PathFindingDistance = d;
        nodes.push_back(p);
    }
    Dijkstra::PriorityQueue queue(nodes);
    std::vector<int> taken;
    while (Parcel* p = queue.extractMin()) taken.push_back(p->PathFindingDistance);
    EXPECT_EQ(taken, (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(queue.size(), 0);
    EXPECT_EQ(queue.extractMin(), nullptr);
}

// A walker moving right into open land whose own upper neighbour is locked may not pass above
// that closed edge's padding; with the upper neighbour open it may.
TEST_F(PathFindingTest, ASideIsBlockedPastTheNeighboursOwnClosedEdge) {
    TinyMap m;
    m.rows = {".S", "SS", "S."};
    m.top = 1;
    LoadTiny(m);
    Parcel* here = ParcelAt(0, 0);
    const engine::Vector3 centre = here->transform()->Position();
    using N = Parcel::Neighbor;
    // Right: (1, 0) is open, its top (1, 1) is open, its bottom (1, -1) is locked.
    EXPECT_FALSE(here->IsSideBlocked(N::RIGHT, centre + engine::Vector3(2.9f, 0, 2.9f)));
    EXPECT_FALSE(here->IsSideBlocked(N::RIGHT, centre + engine::Vector3(2.9f, 0, -2.5f)));
    EXPECT_TRUE(here->IsSideBlocked(N::RIGHT, centre + engine::Vector3(2.9f, 0, -2.6f)));
    // Up (0, 1) is locked, left is missing: closed whatever the position.
    EXPECT_TRUE(here->IsSideBlocked(N::UP, centre));
    EXPECT_TRUE(here->IsSideBlocked(N::LEFT, centre));
    // Down (0, -1) is open; its left is missing and its right (1, -1) locked: x is bound both ways.
    EXPECT_FALSE(here->IsSideBlocked(N::DOWN, centre + engine::Vector3(2.5f, 0, -2.9f)));
    EXPECT_TRUE(here->IsSideBlocked(N::DOWN, centre + engine::Vector3(2.6f, 0, -2.9f)));
    EXPECT_TRUE(here->IsSideBlocked(N::DOWN, centre + engine::Vector3(-2.6f, 0, -2.9f)));
}

}  // namespace
}  // namespace pf::test
