#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace pf::test {
namespace {

class PhysicsBody : public PhysicsTest {
protected:
    // A dynamic ball of radius 0.5 without gravity.
    Rigidbody* Ball(const Vector3& at, int layer = 0) {
        auto* s = Sphere("ball", at, 0.5f, layer);
        auto* rb = s->gameObject()->AddComponent<Rigidbody>();
        rb->UseGravity = false;
        return rb;
    }
};

TEST_F(PhysicsBody, DrivenIntoAWallItStopsAtIt) {
    // The wall's face is at x = 5.
    Box("wall", {5.5f, 0, 0}, {1, 4, 20});
    Rigidbody* rb = Ball({0, 0, 0});
    rb->Velocity = {30, 0, 0};  // half a unit a step
    Step(60);
    EXPECT_NEAR(rb->Position().x, 4.5f, 1e-3f);
    EXPECT_NEAR(rb->Velocity.x, 0.0f, 1e-5f);
    // Pressed on from the same side, it stays.
    rb->Velocity = {30, 0, 0};
    Step(5);
    EXPECT_NEAR(rb->Position().x, 4.5f, 1e-3f);
}

TEST_F(PhysicsBody, FastBodyDoesNotPassAThinWall) {
    Box("fence", {5, 0, 0}, {0.05f, 4, 20});
    Rigidbody* rb = Ball({0, 0, 0});
    rb->Velocity = {600, 0, 0};  // ten units in one step
    Step();
    EXPECT_NEAR(rb->Position().x, 4.975f - 0.5f, 1e-3f);
}

TEST_F(PhysicsBody, SlidesAlongAWallKeepingTheTangentialPart) {
    Box("wall", {5.5f, 0, 0}, {1, 4, 40});
    Rigidbody* rb = Ball({4, 0, 0});
    rb->Velocity = {6, 0, 6};
    Step(30);  // half a second
    EXPECT_NEAR(rb->Position().x, 4.5f, 1e-3f);
    EXPECT_NEAR(rb->Position().z, 3.0f, 1e-3f);
    EXPECT_NEAR(rb->Velocity.z, 6.0f, 1e-4f);
}

TEST_F(PhysicsBody, WhatBlocksDependsOnTriggersAndTheLayerMatrix) {
    struct Case {
        const char* what;
        bool trigger;
        bool ignoreLayers;
        float expectedX;
    };
    Case cases[] = {
        {"solid wall", false, false, 4.5f},
        {"trigger wall", true, false, 10.0f},
        {"layers that do not collide", false, true, 10.0f},
    };
    for (const auto& c : cases) {
        SceneManager::Instance().Reset();
        Physics::ResetSettings();
        Box("wall", {5.5f, 0, 0}, {1, 4, 20}, 7, c.trigger);
        if (c.ignoreLayers) Physics::IgnoreLayerCollision(2, 7);
        Rigidbody* rb = Ball({0, 0, 0}, 2);
        rb->Velocity = {10, 0, 0};
        Step(60);
        EXPECT_NEAR(rb->Position().x, c.expectedX, 1e-2f) << c.what;
    }
}

TEST_F(PhysicsBody, GravityLandsItOnTheGroundAndFrozenAxesHold) {
    Box("ground", {0, -0.5f, 0}, {50, 1, 50});
    Rigidbody* rb = Ball({0, 3, 0});
    rb->UseGravity = true;
    Step(120);
    EXPECT_NEAR(rb->Position().y, 0.5f, 1e-3f);
    EXPECT_NEAR(rb->Velocity.y, 0.0f, 1e-3f);

    Rigidbody* hover = Ball({5, 3, 0});
    hover->UseGravity = true;
    hover->Constraints = RigidbodyConstraints::FreezePositionY;
    hover->Velocity = {1, 5, 0};
    Step(60);
    EXPECT_NEAR(hover->Position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(hover->Position().x, 6.0f, 1e-3f);

    Rigidbody* still = Ball({-5, 3, 0});
    still->Constraints = RigidbodyConstraints::FreezeAll;
    still->Velocity = {1, 1, 1};
    still->AngularVelocity = {0, 3, 0};
    Step(10);
    EXPECT_EQ(still->Position(), Vector3(-5, 3, 0));
    EXPECT_EQ(still->Rotation(), Quaternion::Identity());
}

TEST_F(PhysicsBody, SpinFollowsAngularVelocity) {
    Rigidbody* rb = Ball({0, 0, 0});
    rb->AngularVelocity = {0, Mathf::PI / 2, 0};  // a quarter turn per second about y
    Step(60);
    EXPECT_NEAR(rb->Rotation().EulerAngles().y, 90.0f, 0.05f);
}

TEST_F(PhysicsBody, MovePositionSlidesADynamicBodyAndTeleportsAKinematicOne) {
    Box("wall", {5.5f, 0, 0}, {1, 4, 20});
    Rigidbody* rb = Ball({0, 0, 0});
    rb->MovePosition({8, 0, 2});
    EXPECT_NEAR(rb->Position().x, 4.5f, 1e-3f);
    EXPECT_NEAR(rb->Position().z, 2.0f, 1e-3f);
    // Frozen axes are kept.
    rb->Constraints = RigidbodyConstraints::FreezePositionZ;
    rb->MovePosition({0, 1, 7});
    EXPECT_EQ(rb->Position(), Vector3(0, 1, 2));

    Rigidbody* ghost = Ball({0, 0, 5});
    ghost->IsKinematic = true;
    ghost->MovePosition({8, 0, 5});
    EXPECT_EQ(ghost->Position(), Vector3(8, 0, 5));
    // Queries see the new place at once.
    EXPECT_TRUE(Physics::CheckSphere({8, 0, 5}, 0.1f));
}

TEST_F(PhysicsBody, MoveRotationPushesATurnedBodyOutOfAWall) {
    Box("wall", {2.0f, 0, 0}, {1, 4, 20});  // face at x = 1.5
    auto* go = Object("plank", {0, 0, 0});
    auto* plank = go->AddComponent<BoxCollider>();
    plank->Size = {0.2f, 1, 4};  // reaches 2 each way along z
    auto* rb = go->AddComponent<Rigidbody>();
    rb->UseGravity = false;
    rb->MoveRotation(Quaternion::Euler(0, 90, 0));  // now along x, half a unit into the wall
    EXPECT_NEAR(rb->Position().x, -0.5f, 1e-3f);
    EXPECT_NEAR(plank->WorldBounds().Max().x, 1.5f, 1e-3f);
}

// Colliders brought in together, siblings among them: each moves with the nearest body on its
// own object or above it, never with a sibling's, and a move to another parent is followed.
TEST_F(PhysicsBody, EachColliderMovesWithTheNearestBodyAbove) {
    auto* farm = Object("farm", {0, 0, 0});
    farm->AddComponent<Rigidbody>();
    auto* barn = Object("barn", {0, 0, 0});
    barn->transform()->SetParent(farm->transform());
    auto* yard = Object("yard", {20, 0, 0});  // no body anywhere above
    auto add = [](const char* name, GameObject* parent, bool ownBody) {
        auto* c = Sphere(name, parent->transform()->Position(), 0.5f);
        c->transform()->SetParent(parent->transform());
        if (ownBody) c->gameObject()->AddComponent<Rigidbody>();
        return c;
    };
    Collider* colliders[] = {add("cart", barn, true), add("hay", barn, false), add("door", barn, false),
                             add("well", yard, false), add("pig", yard, true),  add("trough", yard, false),
                             add("roof", farm, false)};
    auto bodyOf = [&] {
        std::string s;
        for (Collider* c : colliders) {
            Rigidbody* found = nullptr;
            for (Rigidbody* rb : {farm->GetComponent<Rigidbody>(), colliders[0]->GetComponent<Rigidbody>(),
                                  colliders[4]->GetComponent<Rigidbody>()})
                for (Collider* mine : rb->Colliders())
                    if (mine == c) found = rb;
            s += (s.empty() ? "" : ",") + (found ? found->gameObject()->Name() : std::string("-"));
        }
        return s;
    };
    EXPECT_EQ(bodyOf(), "cart,farm,farm,-,pig,-,farm");

    colliders[1]->transform()->SetParent(yard->transform());  // the hay goes out to the yard
    colliders[3]->transform()->SetParent(barn->transform());  // and the well into the barn
    Physics::SyncTransforms();
    EXPECT_EQ(bodyOf(), "cart,-,farm,farm,pig,-,farm");
}

}  // namespace
}  // namespace pf::test
