/*
 * Tests of the physics queries: overlaps, checks, ray casts and sphere casts against small scenes
 * whose distances can be worked out by hand. A typical test places named colliders, runs a query
 * and compares the joined names, which checks both the selection and the nearest-first order. The
 * later tests move, disable, rescale or reshape colliders and look at when queries notice, with
 * SyncTransforms or Step as the point where a change is taken in. Layer names are shared state, so
 * they are set before a test and cleared after it.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace pf::test {
namespace {

class PhysicsQuery : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(8, "Interaction");
        LayerMask::SetLayerName(9, "Animal");
        LayerMask::SetLayerName(10, "LockedParcel");
        LayerMask::SetLayerName(11, "Detection");
    }
    void TearDown() override {
        // Names are looked up globally, so the four set above are blanked again; a test that names
        // a further layer has to clear it itself.
        for (int l = 8; l <= 11; ++l) LayerMask::SetLayerName(l, "");
        PhysicsTest::TearDown();
    }
};

TEST_F(PhysicsQuery, OverlapSphereKeepsMaskedLayersNearestFirst) {
    int interaction = LayerMask::NameToLayer("Interaction");
    int animal = LayerMask::NameToLayer("Animal");
    int detection = LayerMask::NameToLayer("Detection");
    // Created out of distance order, so the order cannot come from creation alone.
    Sphere("far", {1.1f, 0, 0}, 0.1f, interaction);
    // Order goes by the distance from the centre to the surface, not to the collider's middle:
    // sign 0.3 - 0.1 = 0.2, ground 0.4 (its top is at y = -0.4), cow 0.5, far 1.0. The one called
    // outside starts at 1.9, beyond the radius of 1.25.
    Sphere("cow", {0.6f, 0, 0}, 0.1f, animal);
    Sphere("sign", {0, 0, 0.3f}, 0.1f, interaction, true);
    Sphere("cell", {0.2f, 0, 0}, 0.1f, detection);
    Sphere("outside", {2, 0, 0}, 0.1f, interaction);
    Box("fence", {0, 0, -0.9f}, {4, 1, 0.2f}, 0);
    Box("ground", {0, -0.5f, 0}, {300, 0.2f, 300}, animal);  // a plate under everything

    LayerMask touch = LayerMask::GetMask({"Interaction", "Animal", "LockedParcel"});
    struct Case {
        const char* what;
        LayerMask mask;
        QueryTriggerInteraction q;
        const char* expected;
    };
    Case cases[] = {
        {"touch layers", touch, QueryTriggerInteraction::UseGlobal, "sign,ground,cow,far"},
        {"touch layers, triggers ignored", touch, QueryTriggerInteraction::Ignore, "ground,cow,far"},
        {"detection only", LayerMask::GetMask({"Detection"}), QueryTriggerInteraction::UseGlobal, "cell"},
        {"default only", LayerMask::Of(0), QueryTriggerInteraction::UseGlobal, "fence"},
        {"nothing", LayerMask::Nothing(), QueryTriggerInteraction::Collide, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.25f, c.mask, c.q)), c.expected) << c.what;

    // UseGlobal, the default here, follows this flag, so the trigger sign drops out; an explicit
    // Collide overrides the flag and brings it back.
    Physics::QueriesHitTriggers = false;
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.25f, touch)), "ground,cow,far");
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.25f, touch, QueryTriggerInteraction::Collide)),
              "sign,ground,cow,far");
}

TEST_F(PhysicsQuery, EqualDistancesGoByInstanceIdAndEachColliderOnce) {
    // Three colliders containing the centre (distance 0), made in this order.
    auto* a = Box("a", {0, 0, 0}, {1, 1, 1});
    Sphere("b", {0.1f, 0, 0}, 0.5f);
    auto* wall = Object("wall", {0, 0, 0})->AddComponent<MeshCollider>();
    // Three boxes in one collider, each with its near face 0.25 from the centre (0.3 less half of
    // 0.1). All of them are inside the query, yet the wall may be listed only once.
    wall->AddBox({0, 0, 0.3f}, {2, 1, 0.1f});
    wall->AddBox({0, 0, -0.3f}, {2, 1, 0.1f});
    wall->AddBox({0.3f, 0, 0}, {0.1f, 1, 2});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), "a,b,wall");
    Collider* buffer[2];
    // Three colliders overlap but the buffer holds two, so the count returned is what was written,
    // not what was found.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.0f, buffer), 2);
    EXPECT_EQ(buffer[0], a);
    // Distance comes before age: a newer collider at 0 goes ahead of the older wall at 0.25.
    Object::DestroyImmediate(a->gameObject());
    Sphere("c", {0, 0, 0}, 0.1f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), "b,c,wall");
}

TEST_F(PhysicsQuery, CapsuleAndTurnedBoxOverlaps) {
    // The side spheres begin at x = 1.2 and -1.2, and the one ahead at z = 1.0. The capsule
    // reaches 1 + 0.3 = 1.3 along x but only 0.3 along z, so it touches just the side pair.
    Sphere("left", {-1.4f, 0, 0}, 0.2f);
    Sphere("right", {1.4f, 0, 0}, 0.2f);
    Sphere("ahead", {0, 0, 1.2f}, 0.2f);
    // A watering can's reach: a capsule across the player's front.
    EXPECT_EQ(Names(Physics::OverlapCapsule({-1, 0, 0}, {1, 0, 0}, 0.3f)), "left,right");
    EXPECT_TRUE(Physics::CheckCapsule({-1, 0, 0}, {1, 0, 0}, 0.3f));
    // A long thin box turned toward +z reaches only the sphere ahead.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.2f, 0.5f, 1.5f})), "ahead");
    // The box is given by half extents, so it reaches 1.5 along its long axis. The quarter turn
    // about y swings that axis from z to x, past the side spheres' 1.2, and leaves 0.2 along z,
    // short of 1.0.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.2f, 0.5f, 1.5f}, Quaternion::Euler(0, 90, 0))), "left,right");
    EXPECT_FALSE(Physics::CheckBox({0, 5, 0}, {1, 1, 1}));
}

TEST_F(PhysicsQuery, CheckSphereIgnoresTriggersWhenAsked) {
    Sphere("zone", {0, 1, 0}, 1.0f, 0, true);
    EXPECT_TRUE(Physics::CheckSphere({0, 1, 0}, 0.3f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.3f, LayerMask::Everything(), QueryTriggerInteraction::Ignore));
}

TEST_F(PhysicsQuery, RaycastFindsTheNearestOnTheMask) {
    int ground = 12;
    LayerMask::SetLayerName(ground, "Ground");
    Box("roof", {0, 3, 0}, {2, 0.2f, 2});
    Box("floor", {0, 0, 0}, {20, 0.2f, 20}, ground);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 1000));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "roof");
    // The roof's top is at 3 + 0.1 = 3.1, and 10 - 3.1 = 6.9.
    EXPECT_NEAR(hit.distance, 6.9f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 1000, LayerMask::GetMask({"Ground"})));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "floor");
    EXPECT_NEAR(hit.point.y, 0.1f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    // Five units down from y = 10 ends at y = 5, still above the roof.
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 5.0f));
    // From inside the roof the roof is not hit.
    ASSERT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "floor");

    auto all = Physics::RaycastAll({0, 10, 0}, {0, -1, 0}, 1000);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider->gameObject()->Name(), "roof");
    EXPECT_EQ(all[1].collider->gameObject()->Name(), "floor");
    // Layer 12 lies outside the range TearDown clears.
    LayerMask::SetLayerName(ground, "");
}

TEST_F(PhysicsQuery, LongRaysCrossManyCellsAndStopAtTheFirstHit) {
    // The posts stand at z = 3 with radius 0.5, so they come no nearer than 2.5 to the first ray,
    // which runs along z = 0 past the whole row.
    for (int i = 0; i < 40; ++i) Sphere("post" + std::to_string(i), {10.0f + 7.0f * i, 0, 3}, 0.5f);
    Sphere("target", {250, 0, 0}, 1.0f);
    Sphere("behind", {260, 0, 0}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-50, 0, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "target");
    // From x = -50 to the target's near side at 250 - 1 = 249 is 299.
    EXPECT_NEAR(hit.distance, 299.0f, 1e-3f);
    // A slanted ray through the posts' row meets the first post it crosses.
    ASSERT_TRUE(Physics::Raycast({-10, 0, 3}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->Name(), "post0");
    EXPECT_FALSE(Physics::Raycast({-50, 0, 0}, {-1, 0, 0}, hit));
}

TEST_F(PhysicsQuery, SphereCastGivesTheSlideNormal) {
    // A wall along x at z = 2, its face at z = 1.9.
    Box("wall", {0, 1, 2}, {20, 2, 0.2f});
    RaycastHit hit;
    Vector3 dir = Vector3(1, 0, 1).Normalized();
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.31f, dir, hit, 5, LayerMask::Everything(),
                                    QueryTriggerInteraction::Ignore));
    // The sphere touches when its centre is one radius short of the face, at z = 1.9 - 0.31 =
    // 1.59. On a diagonal path each unit of z costs the square root of 2 in travel, which gives
    // about 2.249.
    EXPECT_NEAR(hit.distance, (1.9f - 0.31f) * std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 1.9f, 1e-4f);
    // Pressed against the wall and walking along it: nothing in the way.
    EXPECT_FALSE(Physics::SphereCast({0, 1, 1.59f}, 0.31f, {1, 0, 0}, hit, 5));
    auto all = Physics::SphereCastAll({0, 1, 0}, 0.31f, {0, 0, 1}, 5);
    ASSERT_EQ(all.size(), 1u);
}

TEST_F(PhysicsQuery, CollidersFollowTheirTransformsAtSyncPoints) {
    auto* s = Sphere("ball", {0, 0, 0}, 0.5f);
    // Placed after it was added, found at once.
    s->transform()->SetPosition({10, 0, 0});
    // No explicit synchronisation here: the collider has not been queried yet, and the first query
    // takes it in where it stands now.
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 0}, 0.1f)), "ball");
    // Moved later: seen after a synchronisation (or the next frame).
    s->transform()->SetPosition({20, 0, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 0}, 0.1f)), "ball");
    s->transform()->SetPosition({30, 0, 0});
    Step();
    EXPECT_EQ(Names(Physics::OverlapSphere({30, 0, 0}, 0.1f)), "ball");
    // The old place must be empty too, not only the new one filled.
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 0, 0}, 0.1f)), "");
    // Field and layer changes.
    s->Radius = 3;
    s->gameObject()->SetLayer(5);
    Physics::SyncTransforms();
    // With radius 3 the ball reaches from x = 30 to 33, so this probe finds it only if the new
    // radius was taken in, and the mask finds it only on its new layer.
    EXPECT_EQ(Names(Physics::OverlapSphere({33, 0, 0}, 0.1f, LayerMask::Of(5))), "ball");
    // Disabled or inactive: gone at once; back when enabled.
    s->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere({30, 0, 0}, 1));
    s->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere({30, 0, 0}, 1));
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere({30, 0, 0}, 1));
    s->gameObject()->SetActive(true);
    Object::Destroy(s->gameObject());
    // Destroy, unlike the DestroyImmediate used elsewhere, is given a step before the result is
    // checked.
    Step();
    EXPECT_FALSE(Physics::CheckSphere({30, 0, 0}, 1));
}

TEST_F(PhysicsQuery, ScaledAndParentedShapes) {
    auto* parent = Object("parent", {5, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = GameObject::Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    auto* cap = child->AddComponent<CapsuleCollider>();
    // The parent's scale of 2 doubles everything: the centre lands at x = 5 + 2 * 1 = 7, the
    // radius becomes 0.5 and the height 4, so the tips are at z = 2 and -2.
    cap->Radius = 0.25f;
    cap->Height = 2;
    cap->Direction = 2;  // along z: from z = -1.5 to 1.5 with caps, radius 0.5 in the world
    EXPECT_TRUE(Physics::CheckSphere({7, 0, 1.9f}, 0.1f));
    // The probe's near side is at 2.2 - 0.1 = 2.1, just past the tip at 2.
    EXPECT_FALSE(Physics::CheckSphere({7, 0, 2.2f}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({7.55f, 0, 0}, 0.1f));
    Bounds b = cap->WorldBounds();
    EXPECT_NEAR(b.Max().z, 2.0f, 1e-4f);
    EXPECT_NEAR(b.Min().x, 6.5f, 1e-4f);
}

TEST_F(PhysicsQuery, CellSizeDoesNotChangeAnswers) {
    std::vector<std::string> before;
    for (int i = 0; i < 30; ++i) Sphere("s" + std::to_string(i), {i * 1.7f - 20, 0, (i % 7) * 2.3f - 5}, 0.6f);
    // These answers, taken before the cell size is changed, are the reference; names and order
    // must both match for cells smaller and far larger than the spheres.
    for (int i = 0; i < 10; ++i) before.push_back(Names(Physics::OverlapSphere({i * 3.0f - 15, 0, 0}, 4)));
    for (float size : {0.5f, 10.0f, 100.0f}) {
        Physics::SetGridCellSize(size);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(Names(Physics::OverlapSphere({i * 3.0f - 15, 0, 0}, 4)), before[static_cast<size_t>(i)]) << size;
    }
}

}  // namespace
// Colliders are looked at again when they move; one reshaped in place says so, and the next
// frame's queries see its new shape, and no longer its old one.
TEST_F(PhysicsQuery, AColliderReshapedInPlaceIsSeenOnceItSaysSo) {
    auto* wall = Object("wall", {0, 0, 0})->AddComponent<MeshCollider>();
    wall->AddBox({0, 0, 0}, {1, 1, 1});
    Step();
    ASSERT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.2f)), "wall");
    wall->Clear();
    wall->AddBox({5, 0, 0}, {1, 1, 1});
    // Clear and AddBox alter the shape without moving the object, so the collider has to announce
    // the change before the step.
    wall->ShapeChanged();
    Step();
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 0.2f)), "");
    EXPECT_EQ(Names(Physics::OverlapSphere({5, 0, 0}, 0.2f)), "wall");
}

}  // namespace pf::test
