#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace pf::test {
namespace {

// Writes every trigger call it gets as "<own name> <kind> <other's name>".
class TriggerLog : public Behaviour {
public:
    std::vector<std::string>* Out = nullptr;
    std::function<void(Collider*)> OnEnter;
    void OnTriggerEnter(Collider* o) override {
        Write("enter", o);
        if (OnEnter) OnEnter(o);
    }
    void OnTriggerStay(Collider* o) override { Write("stay", o); }
    void OnTriggerExit(Collider* o) override { Write("exit", o); }

private:
    void Write(const char* kind, Collider* o) {
        if (Out) Out->push_back(gameObject()->Name() + " " + kind + " " + o->gameObject()->Name());
    }
};

class PhysicsTrigger : public PhysicsTest {
protected:
    std::vector<std::string> log;

    TriggerLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<TriggerLog>();
        l->Out = &log;
        return l;
    }
    // A kinematic body with a small sphere, like a walking actor's.
    Rigidbody* Walker(const Vector3& at, int layer = 0) {
        auto* s = Sphere("walker", at, 0.25f, layer);
        auto* rb = s->gameObject()->AddComponent<Rigidbody>();
        rb->IsKinematic = true;
        Listen(s->gameObject());
        return rb;
    }
    // Steps one frame (one physics step) and answers what was logged in it.
    std::string StepLog() {
        log.clear();
        Step();
        std::string s;
        for (auto& l : log) s += (s.empty() ? "" : "; ") + l;
        return s;
    }
};

TEST_F(PhysicsTrigger, EnterStayAndExitOncePerContactAndStep) {
    auto* zone = Box("crop", {2, 0, 0}, {1, 1, 1}, 0, true);
    Listen(zone->gameObject());
    Rigidbody* rb = Walker({0, 0, 0});
    EXPECT_EQ(StepLog(), "");
    // Into the zone (its face at x = 1.5; the sphere reaches 0.25 ahead of its centre).
    rb->MovePosition({1.4f, 0, 0});
    EXPECT_EQ(StepLog(), "crop enter walker; walker enter crop");
    EXPECT_EQ(StepLog(), "crop stay walker; walker stay crop");
    rb->MovePosition({2.0f, 0, 0});
    EXPECT_EQ(StepLog(), "crop stay walker; walker stay crop");
    rb->MovePosition({4.0f, 0, 0});
    EXPECT_EQ(StepLog(), "crop exit walker; walker exit crop");
    EXPECT_EQ(StepLog(), "");
    // Several fixed steps in one frame: one call per step.
    rb->MovePosition({2.0f, 0, 0});
    log.clear();
    Step(1, 3.5 / 60.0);  // three steps (and half of one carried over)
    EXPECT_EQ(log, (std::vector<std::string>{"crop enter walker", "walker enter crop", "crop stay walker",
                                             "walker stay crop", "crop stay walker", "walker stay crop"}));
}

TEST_F(PhysicsTrigger, ContactsNeedABodyATriggerAndCollidingLayers) {
    // Static colliders, one of them a trigger: without a body there is no contact.
    Listen(Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true)->gameObject());
    Listen(Sphere("stone", {0, 0, 0}, 0.5f)->gameObject());
    EXPECT_EQ(StepLog(), "");
    // A body overlapping both, on a layer that does not collide with theirs.
    Physics::IgnoreLayerCollision(0, 3);
    Walker({0, 0, 0.5f}, 3);
    EXPECT_EQ(StepLog(), "");
    // Colliding layers: the trigger reports, the plain stone does not.
    Physics::IgnoreLayerCollision(0, 3, false);
    EXPECT_EQ(StepLog(), "zone enter walker; walker enter zone");
    Physics::IgnoreLayerCollision(3, 0);
    EXPECT_EQ(StepLog(), "zone exit walker; walker exit zone");
}

TEST_F(PhysicsTrigger, DisablingEndsTheContactAtOnce) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    Listen(zone->gameObject());
    Rigidbody* rb = Walker({0, 0, 0});
    EXPECT_EQ(StepLog(), "zone enter walker; walker enter zone");
    log.clear();
    zone->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit walker", "walker exit zone"}));
    EXPECT_EQ(StepLog(), "");
    zone->SetEnabled(true);
    EXPECT_EQ(StepLog(), "zone enter walker; walker enter zone");
    // Deactivating the walker: its own behaviours are off, the zone hears the exit.
    log.clear();
    rb->gameObject()->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit walker"}));
    // Destroying it while inside ends the contact the same way.
    rb->gameObject()->SetActive(true);
    EXPECT_EQ(StepLog(), "zone enter walker; walker enter zone");
    // Destroyed: gone from physics at once, though the object lasts to the end of the frame.
    Object::Destroy(rb->gameObject());
    EXPECT_EQ(StepLog(), "zone exit walker");
    EXPECT_EQ(StepLog(), "");
}

TEST_F(PhysicsTrigger, ABodysChildColliderReportsToTheBodyToo) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* actor = Object("actor", {5, 0, 0});
    auto* rb = actor->AddComponent<Rigidbody>();
    rb->IsKinematic = true;
    Listen(actor);
    auto* feet = GameObject::Create("feet", actor->transform());
    feet->AddComponent<SphereCollider>()->Radius = 0.3f;
    Listen(feet);
    EXPECT_EQ(StepLog(), "");
    rb->MovePosition({0, 0, 0});
    EXPECT_EQ(StepLog(), "feet enter zone; actor enter zone");
    (void)zone;
}

TEST_F(PhysicsTrigger, ACallbackMayDestroyWhatItTouches) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    auto* l = Listen(zone->gameObject());
    l->OnEnter = [](Collider* o) { Object::DestroyImmediate(o->gameObject()); };
    Walker({0, 0, 0});
    Sphere("other", {0.5f, 0, 0}, 0.2f)->gameObject()->AddComponent<Rigidbody>()->IsKinematic = true;
    StepLog();
    // Each one leaves as soon as it is destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter walker", "zone exit walker", "zone enter other",
                                             "zone exit other"}));
    EXPECT_EQ(StepLog(), "");
}

}  // namespace
}  // namespace pf::test
