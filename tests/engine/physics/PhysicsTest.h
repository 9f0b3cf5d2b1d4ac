/*
 * Base fixture that resets the physics settings around a test and lets it build a scene in a few
 * short calls. Sphere and Box go through Object, which sets layer and position before the collider
 * is added, and Names turns a query's result into text that a test can compare.
 */
#pragma once
// A fresh scene with the physics step installed, and helpers to place colliders.
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Physics::Install();
        engine::Physics::ResetSettings();
    }
    void TearDown() override {
        // Reset here as well as in SetUp, so changed settings do not leak into tests that use
        // another fixture.
        EngineTest::TearDown();
        engine::Physics::ResetSettings();
    }

    static engine::GameObject* Object(const std::string& name, const engine::Vector3& at, int layer = 0) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        return go;
    }
    static engine::SphereCollider* Sphere(const std::string& name, const engine::Vector3& at, float r,
                                          int layer = 0, bool trigger = false) {
        auto* c = Object(name, at, layer)->AddComponent<engine::SphereCollider>();
        c->Radius = r;
        c->IsTrigger = trigger;
        return c;
    }
    static engine::BoxCollider* Box(const std::string& name, const engine::Vector3& at, const engine::Vector3& size,
                                    int layer = 0, bool trigger = false) {
        auto* c = Object(name, at, layer)->AddComponent<engine::BoxCollider>();
        c->Size = size;
        c->IsTrigger = trigger;
        return c;
    }
    // Joins the names in the order given, so comparing the text also checks the query's order; an
    // empty list gives an empty string.
    static std::string Names(const std::vector<engine::Collider*>& cs) {
        std::string s;
        for (auto* c : cs) s += (s.empty() ? "" : ",") + c->gameObject()->Name();
        return s;
    }
};

}  // namespace pf::test
