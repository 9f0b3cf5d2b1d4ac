// The fence of the open land in small worlds: a wall wherever an open parcel meets a locked one,
// the water or the world's edge, none between open parcels, rebuilt as parcels are bought.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/BorderCollider.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace pf::test {
namespace {

class BorderColliderTest : public WorldTest {
protected:
    // Looked up on each call instead of being kept, because the table test loads a new world for
    // every case.
    static BorderCollider& Fence() {
        BorderCollider* fence = BorderCollider::Instance();
        EXPECT_TRUE(fence) << "the world has no fence";
        return *fence;
    }
    // Something stands at that point of the ground (1 unit up).
    static bool Walled(float x, float z) {
        // The probe has a radius of 0.05, so it tells apart points a few tenths of a unit from an
        // edge. Trigger colliders are ignored, so only solid ones count as a wall.
        return engine::Physics::CheckSphere(Vector3(x, 1, z), 0.05f, engine::LayerMask::Everything(),
                                            engine::QueryTriggerInteraction::Ignore);
    }
};

TEST_F(BorderColliderTest, EveryEdgeOfOpenLandIsWalledAndNoneBetweenOpenParcels) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int walls;
    } cases[] = {
        {"a lone open parcel", {"S"}, 4},
        {"two open parcels side by side", {"SS"}, 6},
        {"a locked neighbour is walled off too", {"S."}, 4},
        {"an L of three", {"S ", "SS"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyMap map;
        map.rows = c.rows;
        // Keeps the bottom row on parcel row -3 whatever the height of the map: one row gives a
        // top of -3, two rows give -2.
        map.top = -3 + static_cast<int>(c.rows.size()) - 1;
        LoadTiny(map);
        BorderCollider& fence = Fence();
        ASSERT_TRUE(fence.WallMesh());
        // Each wall is one quad of 4 vertices and 6 indices. The L of three has 12 parcel edges,
        // less the 2 shared ones counted from both sides, which leaves 8 walls, 32 vertices and 48
        // indices.
        EXPECT_EQ(fence.WallMesh()->VertexCount(), 4 * c.walls);
        EXPECT_EQ(fence.WallMesh()->Triangles().size(), static_cast<size_t>(6 * c.walls));
        ASSERT_TRUE(fence.MeshCollider);
        EXPECT_EQ(fence.MeshCollider->Boxes.size(), static_cast<size_t>(c.walls));
        // The world of this case has to end before the next one is loaded.
        EndScene(true);
    }
}

TEST_F(BorderColliderTest, TheWallStandsJustBeyondTheEdgeFromBelowTheGroundToWellAboveIt) {
    TinyMap map;
    map.rows = {"S"};
    map.top = -3;
    LoadTiny(map);
    Fence();
    // The start parcel spans x 0..6 and z -18..-12.
    EXPECT_TRUE(Walled(6.2f, -15));
    // The probes on the four sides sit 0.2 outside the parcel, so here the sphere covers x -0.25
    // to -0.15, clear of the edge at 0.
    EXPECT_TRUE(Walled(-0.2f, -15));
    EXPECT_TRUE(Walled(3, -11.8f));
    EXPECT_TRUE(Walled(3, -18.2f));
    EXPECT_FALSE(Walled(5.8f, -15)) << "the open side of the edge is whole";
    EXPECT_FALSE(Walled(4.5f, -13));
    // With the radius these reach from -1.95 to -1.85 and from 5.85 to 5.95. Together with the
    // miss at 6.2 below, that puts the top of the wall between 5.85 and 6.15.
    for (float y : {-1.9f, 5.9f})
        EXPECT_TRUE(engine::Physics::CheckSphere(Vector3(6.2f, y, -15), 0.05f, engine::LayerMask::Everything(),
                                                 engine::QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(engine::Physics::CheckSphere(Vector3(6.2f, 6.2f, -15), 0.05f, engine::LayerMask::Everything(),
                                              engine::QueryTriggerInteraction::Ignore));
}

TEST_F(BorderColliderTest, BuyingAParcelMovesTheFenceOutAroundIt) {
    TinyMap map;
    map.rows = {"S."};
    map.top = -3;
    LoadTiny(map);
    ASSERT_TRUE(Walled(6.2f, -15));
    ParcelAt(1, -3)->Unlock(false);
    // The fence is read only after a step, so a rebuild put off to the next frame passes as well.
    Step();
    EXPECT_EQ(Fence().MeshCollider->Boxes.size(), 6u);
    EXPECT_FALSE(Walled(6.2f, -15)) << "no wall is left between the two";
    // The bought parcel spans x 6 to 12, so the outer wall now stands just past 12.
    EXPECT_TRUE(Walled(12.2f, -15));
}

}  // namespace
}  // namespace pf::test
