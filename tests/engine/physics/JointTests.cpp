#include <gtest/gtest.h>

#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace pf::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A dynamic ball turned a quarter about y, so its own x axis runs along world -z.
    Rigidbody* TurnedBall(const Vector3& at) {
        auto* s = Sphere("ball", at, 0.5f);
        s->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        return s->gameObject()->AddComponent<Rigidbody>();
    }
};

TEST_F(JointTest, HeldAxesAreTheBodysOwnUnderVelocityGravityAndMoves) {
    struct Case {
        const char* what;
        ConfigurableJointMotion x, y, z;
        Vector3 expected;  // where the ball is after a second from the origin
    };
    // The ball is pushed at (3, 0, 3) a second and falls under gravity; it is turned, so its
    // x is world -z and its z is world x.
    const Case cases[] = {
        {"all free", ConfigurableJointMotion::Free, ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
         {3, -4.9867f, 3}},
        {"own x locked: no world z", ConfigurableJointMotion::Locked, ConfigurableJointMotion::Free,
         ConfigurableJointMotion::Free, {3, -4.9867f, 0}},
        {"own z limited: no world x", ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
         ConfigurableJointMotion::Limited, {0, -4.9867f, 3}},
        {"own y locked: no fall", ConfigurableJointMotion::Free, ConfigurableJointMotion::Locked,
         ConfigurableJointMotion::Free, {3, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneManager::Instance().Reset();
        Rigidbody* rb = TurnedBall({0, 0, 0});
        auto* joint = rb->gameObject()->AddComponent<ConfigurableJoint>();
        joint->xMotion = c.x;
        joint->yMotion = c.y;
        joint->zMotion = c.z;
        rb->Velocity = {3, 0, 3};
        Step(60);
        EXPECT_NEAR(rb->Position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rb->Position().y, c.expected.y, 2e-2f);
        EXPECT_NEAR(rb->Position().z, c.expected.z, 1e-3f);
        // A dynamic move keeps the held axes too.
        const Vector3 before = rb->Position();
        rb->MovePosition(before + Vector3(1, 1, 1));
        const Vector3 moved = rb->Position() - before;
        EXPECT_NEAR(moved.z, c.x == ConfigurableJointMotion::Free ? 1.0f : 0.0f, 1e-4f);
        EXPECT_NEAR(moved.y, c.y == ConfigurableJointMotion::Free ? 1.0f : 0.0f, 1e-4f);
        EXPECT_NEAR(moved.x, c.z == ConfigurableJointMotion::Free ? 1.0f : 0.0f, 1e-4f);
    }
}

TEST_F(JointTest, HeldAxesAndFrozenWorldAxesTogetherLeaveOnlyWhatBothAllow) {
    // Tilted 45 degrees about z: the body's own x runs up the diagonal (1, 1, 0). With world y
    // frozen as well, neither x nor y may change, whatever order the two are taken out in.
    auto* s = Sphere("ball", {0, 0, 0}, 0.5f);
    s->transform()->SetRotation(Quaternion::Euler(0, 0, 45));
    auto* rb = s->gameObject()->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    rb->Constraints = RigidbodyConstraints::FreezePositionY;
    auto* joint = s->gameObject()->AddComponent<ConfigurableJoint>();
    joint->xMotion = ConfigurableJointMotion::Locked;
    rb->Velocity = {2, 0, 3};
    Step(30);
    EXPECT_NEAR(rb->Position().x, 0.0f, 1e-5f);
    EXPECT_EQ(rb->Position().y, 0.0f);
    EXPECT_NEAR(rb->Position().z, 1.5f, 1e-4f);
}

TEST_F(JointTest, ComesFromSceneDataByName) {
    auto node = ParseJson(R"({"name": "Gate", "components": [
        {"type": "Rigidbody", "UseGravity": false},
        {"type": "ConfigurableJoint", "xMotion": "Locked", "yMotion": "Limited", "connectedBody": "Post"}],
      "children": [{"name": "Post", "components": [{"type": "Rigidbody", "IsKinematic": true}]}]})");
    ASSERT_TRUE(node);
    GameObject* gate = SceneFile::Build(*node, nullptr, "test");
    ASSERT_TRUE(gate);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    auto* joint = gate->GetComponent<ConfigurableJoint>();
    ASSERT_TRUE(joint);
    EXPECT_EQ(joint->xMotion, ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint->yMotion, ConfigurableJointMotion::Limited);
    EXPECT_EQ(joint->zMotion, ConfigurableJointMotion::Free);
    EXPECT_EQ(joint->connectedBody.Get(), gate->transform()->Find("Post")->gameObject()->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace pf::test
