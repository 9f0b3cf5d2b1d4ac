// A scene's roots stay in order, and lookups by name stay exact, through every way an object
// stops or starts being a root: made, parented, unparented, destroyed at once or at the end of
// the frame, first, last or in between, kept across loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

using RootListTest = pf::test::EngineTest;

// Gives the names in the order the scene lists its roots, so comparing two results checks the
// order as well as the members.
std::vector<std::string> RootNames(const Scene* scene) {
    std::vector<std::string> names;
    for (GameObject* go : scene->GetRootGameObjects()) names.push_back(go->Name());
    return names;
}

// The callback returns true for each object, and the expected lists below then name the whole
// tree: a parent comes before its children, and they come before its next sibling.
std::vector<std::string> WalkNames(const Scene* scene) {
    std::vector<std::string> names;
    scene->ForEachObject([&names](GameObject* go) {
        names.push_back(go->Name());
        return true;
    });
    return names;
}

TEST_F(RootListTest, RootsKeepTheirOrderThroughEveryChange) {
    Scene* scene = SceneManager::Instance().ActiveScene();
    std::vector<GameObject*> made;
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) made.push_back(GameObject::Create(name));
    GameObject *a = made[0], *b = made[1], *c = made[2], *d = made[3], *e = made[4], *f = made[5];

    // One step of a running story. Each step acts on the scene the one before it left, so moving
    // or dropping one changes what the later rows must expect.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::vector<std::string> roots;
        std::vector<std::string> walk;
    };
    // The walk shows what the root list can't. F goes under A first and C second, so the walk
    // reads A, F, C. F then leaves A and is listed after E, while C stays behind and is gone with
    // A when A is destroyed.
    std::vector<Change> changes = {
        {"made", [] {}, {"A", "B", "C", "D", "E", "F"}, {"A", "B", "C", "D", "E", "F"}},
        {"the last is parented", [&] { f->transform()->SetParent(a->transform(), false); },
         {"A", "B", "C", "D", "E"}, {"A", "F", "B", "C", "D", "E"}},
        {"one in between is parented", [&] { c->transform()->SetParent(a->transform(), false); },
         {"A", "B", "D", "E"}, {"A", "F", "C", "B", "D", "E"}},
        {"the first is destroyed at once", [&] { Object::DestroyImmediate(b); }, {"A", "D", "E"},
         {"A", "F", "C", "D", "E"}},
        {"a child becomes a root again, last", [&] { f->transform()->SetParent(nullptr, false); },
         {"A", "D", "E", "F"}, {"A", "C", "D", "E", "F"}},
        {"the first is destroyed at the frame's end", [&] { Object::Destroy(a); }, {"D", "E", "F"},
         {"D", "E", "F"}},
        {"a root made after gaps goes last", [&] { made.push_back(GameObject::Create("G")); },
         {"D", "E", "F", "G"}, {"D", "E", "F", "G"}},
        {"one in between is kept across loads", [&] { Object::DontDestroyOnLoad(e); }, {"D", "F", "G"},
         {"D", "F", "G"}},
        {"every root is destroyed, first to last",
         [&] {
             // The list is built when the step runs, not with the table, so made.back() is the G
             // that an earlier step pushed.
             for (GameObject* go : std::vector<GameObject*>{d, f, made.back()}) Object::DestroyImmediate(go);
         },
         {}, {}},
    };
    for (auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Object::Destroy takes effect by the end of the frame, so a frame has to pass before the
        // lists are compared. The other steps go through the same frame.
        Step();
        EXPECT_EQ(RootNames(scene), change.roots);
        EXPECT_EQ(WalkNames(scene), change.walk);
        for (const auto& name : change.roots) {
            GameObject* found = scene->Find(name);
            ASSERT_NE(found, nullptr) << name;
            EXPECT_EQ(found->Name(), name);
        }
        // Being alive is not enough to be found here. Once C is parented to A it still shows up in
        // the walk, yet Find("C") must give null because C is no longer a root.
        for (const char* gone : {"A", "B", "C"})
            if (std::find(change.roots.begin(), change.roots.end(), gone) == change.roots.end())
                EXPECT_EQ(scene->Find(gone), nullptr) << gone;
    }
    // E left the active scene without being destroyed: it is now the one root of the persistent
    // scene, and still the same object.
    EXPECT_EQ(RootNames(SceneManager::Instance().PersistentScene()), std::vector<std::string>{"E"});
    EXPECT_EQ(SceneManager::Instance().PersistentScene()->Find("E"), e);
}

// Roots destroyed one after another from the first while their neighbours are looked up.
TEST_F(RootListTest, LookupsBetweenRemovalsSeeOnlyTheRootsLeft) {
    Scene* scene = SceneManager::Instance().ActiveScene();
    std::vector<GameObject*> roots;
    for (int i = 0; i < 50; ++i) roots.push_back(GameObject::Create("R" + std::to_string(i)));
    // Taking out every second root leaves gaps all along the list, from R0 to R48, before the
    // first lookup.
    for (int i = 0; i < 50; i += 2) Object::DestroyImmediate(roots[static_cast<size_t>(i)]);
    ASSERT_EQ(scene->GetRootGameObjects().size(), 25u);
    for (int i = 1; i < 50; i += 2) {
        EXPECT_EQ(scene->Find("R" + std::to_string(i)), roots[static_cast<size_t>(i)]);
        EXPECT_EQ(scene->Find("R" + std::to_string(i - 1)), nullptr);
        Object::DestroyImmediate(roots[static_cast<size_t>(i)]);
        EXPECT_EQ(scene->Find("R" + std::to_string(i)), nullptr);
        const auto& left = scene->GetRootGameObjects();
        // With i = 1, R1 is gone and the 24 odd roots from R3 to R49 are left, (49 - 1) / 2. With
        // i = 49 none are left, and the check for empty below also keeps roots[51] from being
        // read.
        ASSERT_EQ(left.size(), static_cast<size_t>((49 - i) / 2));
        if (!left.empty()) EXPECT_EQ(left.front(), roots[static_cast<size_t>(i + 2)]);
    }
}

}  // namespace
