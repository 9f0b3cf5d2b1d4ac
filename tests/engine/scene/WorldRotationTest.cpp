// A transform's world rotation, kept between changes, is always the one its chain of local
// rotations gives now, to the last bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The parent's world rotation times the local one, all the way from the root.
Quaternion FromChain(const Transform* t) {
    // Gathered from the object up to its root and then multiplied from the root down. For Leaf
    // under Mid under Root the result is (Root * Mid) * Leaf. The grouping matters: floating-point
    // products round differently when grouped another way, and the results are compared exactly.
    // The transform must not be null, since an empty chain has no back().
    std::vector<const Transform*> chain;
    for (; t; t = t->parent()) chain.push_back(t);
    Quaternion q = chain.back()->LocalRotation();
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) q = q * (*it)->LocalRotation();
    return q;
}

// Compares each component without a tolerance. Calling it also reads every world rotation, so the
// next change meets values that were already worked out and has to make the outdated ones give
// way.
void ExpectExact(const std::vector<GameObject*>& all) {
    for (GameObject* go : all) {
        SCOPED_TRACE(go->Name());
        Quaternion got = go->transform()->Rotation(), want = FromChain(go->transform());
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.z, want.z);
        EXPECT_EQ(got.w, want.w);
    }
}

using WorldRotationTest = pf::test::EngineTest;

TEST_F(WorldRotationTest, EveryChangeAboveOrAtAnObjectReachesItsWorldRotation) {
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    GameObject* other = GameObject::Create("Other", root->transform());
    GameObject* loose = GameObject::Create("Loose");
    std::vector<GameObject*> all{root, mid, leaf, other, loose};
    root->transform()->SetLocalEulerAngles({10, 20, 30});
    mid->transform()->SetLocalEulerAngles({-40, 5, 0});
    leaf->transform()->SetLocalEulerAngles({0, 0, 75});
    other->transform()->SetLocalEulerAngles({33, 0, 0});
    loose->transform()->SetLocalEulerAngles({0, 90, 0});
    ExpectExact(all);  // every rotation is now kept

    // The steps build on each other. Leaf moves from Mid to Other, so it leaves Root along with
    // Other and becomes a root itself when Other lets its children go. Mid is under Loose by then,
    // so when Leaf joins Mid again its chain is Loose, Mid, Leaf, and the last turn of Mid must
    // reach it.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"the root turns", [&] { root->transform()->SetLocalEulerAngles({15, -60, 2}); }},
        {"the middle turns in world space", [&] { mid->transform()->Rotate({0, 45, 0}, Space::World); }},
        {"the leaf is given a world rotation", [&] { leaf->transform()->SetRotation(Quaternion::Euler(5, 6, 7)); }},
        {"the leaf moves under another, keeping its world rotation",
         [&] { leaf->transform()->SetParent(other->transform(), true); }},
        {"the middle moves under a loose root, keeping its local values",
         [&] { mid->transform()->SetParent(loose->transform(), false); }},
        {"the loose root turns", [&] { loose->transform()->RotateAround({1, 2, 3}, {0, 1, 0}, 30); }},
        {"a subtree leaves its root", [&] { other->transform()->SetParent(nullptr, true); }},
        {"the children are let go", [&] { other->transform()->DetachChildren(); }},
        {"the leaf joins the middle again", [&] { leaf->transform()->SetParent(mid->transform(), false); }},
        {"the middle looks at a point", [&] { mid->transform()->LookAt(Vector3(4, 1, -2)); }},
    };
    for (const auto& [what, change] : steps) {
        SCOPED_TRACE(what);
        change();
        // Checks all five objects after each step, not just the ones moved, so a change that fails
        // to reach a descendant shows up under the step that caused it.
        ExpectExact(all);
    }
}

}  // namespace
