// Colliders that come and go between two queries of one frame: the next query sees exactly the
// ones still there.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

using PendingColliders = pf::test::PhysicsTest;

TEST_F(PendingColliders, CollidersTurnedOffOrDestroyedBeforeTheirFirstQueryAreLeftOut) {
    Physics::OverlapSphere(Vector3::Zero(), 1);  // synchronised: colliders made now wait to be brought in
    Sphere("A", {1, 0, 0}, 0.4f);
    auto* b = Sphere("B", {2, 0, 0}, 0.4f);
    auto* c = Sphere("C", {3, 0, 0}, 0.4f);
    auto* d = Sphere("D", {4, 0, 0}, 0.4f);
    Sphere("E", {5, 0, 0}, 0.4f);
    b->SetEnabled(false);
    Object::DestroyImmediate(c->gameObject());
    d->SetEnabled(false);
    d->SetEnabled(true);
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 10)), "A,D,E");
    b->SetEnabled(true);
    auto* f = Sphere("F", {0.5f, 0, 0}, 0.1f);
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 10)), "F,A,B,D,E");
    f->SetEnabled(false);
    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 10)), "A,D,E");
    Step();
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3::Zero(), 10)), "A,D,E");
}

}  // namespace
