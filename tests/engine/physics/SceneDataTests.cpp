/*
 * Builds a pen with a cow inside from JSON scene text and checks that the body and the colliders
 * arrive with the values given there. Plain fields are read back from the body, while overlap
 * queries at chosen points prove the size, turn and place of the shapes.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace pf::test {
namespace {

TEST_F(PhysicsTest, CollidersAndBodiesComeFromSceneData) {
    auto node = ParseJson(R"({"name": "Pen", "position": [10, 0, 0], "components": [
        {"type": "MeshCollider", "Boxes": [{"Center": [0, 0, 3], "Size": [6, 1, 0.2]},
                                           {"Center": [3, 0, 0], "Size": [6, 1, 0.2], "Rotation": [0, 90, 0]}]}],
      "children": [{"name": "Cow", "components": [
        {"type": "Engine.CapsuleCollider", "Radius": 0.4, "Height": 1.5, "Direction": 2},
        {"type": "SphereCollider", "Radius": 2, "IsTrigger": true},
        {"type": "Rigidbody", "IsKinematic": true, "UseGravity": false, "Constraints": 112}]}]})");
    ASSERT_TRUE(node);
    GameObject* pen = SceneFile::Build(*node, nullptr, "test");
    ASSERT_TRUE(pen);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    auto* rb = pen->transform()->Find("Cow")->gameObject()->GetComponent<Rigidbody>();
    ASSERT_TRUE(rb);
    EXPECT_TRUE(rb->IsKinematic);
    EXPECT_EQ(rb->Constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->Colliders().size(), 2u);
    // The turned wall of the pen runs along z at x = 13.
    EXPECT_EQ(Names(Physics::OverlapSphere({13, 0, -2}, 0.2f)), "Pen");
    // The capsule lies along z and reaches 0.75 from the cow's centre, so it covers z = 0.7.
    // Standing upright it would reach 0.4 there and be missed.
    EXPECT_EQ(Names(Physics::OverlapSphere({10, 0, 0.7f}, 0.1f, LayerMask::Everything(),
                                           QueryTriggerInteraction::Ignore)),
              "Cow");
    // Beyond the capsule but within the trigger sphere, which reaches x = 12.
    EXPECT_EQ(Names(Physics::OverlapSphere({11.8f, 0, 0}, 0.1f)), "Cow");
}

}  // namespace
}  // namespace pf::test
