// Turning an object on or off reaches its children as they were when the change began, even when
// a child's OnEnable or OnDisable moves, adds or reorders its siblings on the way.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Mover : public Behaviour {
public:
    std::function<void()> onChange;  // run once, on the first OnEnable or OnDisable after arming
    bool armed = false;
    void OnEnable() override { Note("on"); }
    void OnDisable() override { Note("off"); }

private:
    void Note(const char* what) {
        g_calls.push_back(Name() + "." + what);
        if (armed && onChange) {
            armed = false;
            onChange();
        }
    }
};

using HierarchyWalkTest = pf::test::EngineTest;

struct Case {
    const char* name;
    bool turnOn;  // the walk that runs the change: turning the parent on (else off)
    // What the first child does on the way, given the parent, the other children and a spare root.
    std::function<void(GameObject* parent, std::vector<GameObject*>& kids, GameObject* spare)> change;
    std::vector<std::string> calls;             // OnEnable/OnDisable in the order they came
    std::vector<bool> kidsActive;               // each child's activeInHierarchy afterwards
};

TEST_F(HierarchyWalkTest, ChildrenAreReachedAsTheyWereWhenTheWalkBegan) {
    const std::vector<Case> cases = {
        {"a later sibling moves to another root: still turned off with the walk", false,
         [](GameObject*, std::vector<GameObject*>& k, GameObject* spare) { k[2]->transform()->SetParent(spare->transform(), false); },
         {"A.off", "B.off", "C.off"}, {false, false, false}},
        {"a later sibling moves away while turning on: still reached", true,
         [](GameObject*, std::vector<GameObject*>& k, GameObject* spare) { k[1]->transform()->SetParent(spare->transform(), false); },
         {"A.on", "B.on", "C.on"}, {true, true, true}},
        {"a new child added on the way waits for its own activation", true,
         [](GameObject* p, std::vector<GameObject*>& k, GameObject*) {
             GameObject* d = GameObject::Create("D", p->transform());
             d->AddComponent<Mover>();
             k.push_back(d);
         },
         {"A.on", "D.on", "B.on", "C.on"}, {true, true, true, true}},
        {"siblings reordered on the way keep the first order", false,
         [](GameObject*, std::vector<GameObject*>& k, GameObject*) {
             k[2]->transform()->SetAsFirstSibling();
             k[1]->transform()->SetAsLastSibling();
         },
         {"A.off", "B.off", "C.off"}, {false, false, false}},
        {"the changing child moves under an active root: on again there", false,
         [](GameObject*, std::vector<GameObject*>& k, GameObject* spare) { k[0]->transform()->SetParent(spare->transform(), false); },
         {"A.off", "A.on", "B.off", "C.off"}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::Instance().Reset();
        g_calls.clear();
        GameObject* spare = GameObject::Create("Spare");
        GameObject* parent = GameObject::Create("P");
        std::vector<GameObject*> kids;
        for (const char* n : {"A", "B", "C"}) {
            kids.push_back(GameObject::Create(n, parent->transform()));
            kids.back()->AddComponent<Mover>();
        }
        if (c.turnOn) parent->SetActive(false);
        g_calls.clear();
        auto* first = kids[0]->GetComponent<Mover>();
        first->onChange = [&] { c.change(parent, kids, spare); };
        first->armed = true;
        parent->SetActive(c.turnOn);
        EXPECT_EQ(g_calls, c.calls);
        std::vector<bool> active;
        for (GameObject* k : kids) active.push_back(k->activeInHierarchy());
        EXPECT_EQ(active, c.kidsActive);
    }
}

TEST_F(HierarchyWalkTest, NestedWalksEachKeepTheirOwnList) {
    // Turning off the root walks the root's children and, inside, the middle object's: a move
    // of the middle object's children must not disturb the outer walk, nor the inner one.
    GameObject* spare = GameObject::Create("Spare");
    GameObject* root = GameObject::Create("R");
    GameObject* mid = GameObject::Create("M", root->transform());
    mid->AddComponent<Mover>();
    GameObject* x = GameObject::Create("X", mid->transform());
    auto* xm = x->AddComponent<Mover>();
    GameObject* y = GameObject::Create("Y", mid->transform());
    y->AddComponent<Mover>();
    GameObject* late = GameObject::Create("L", root->transform());
    late->AddComponent<Mover>();
    xm->onChange = [&] {
        y->transform()->SetParent(spare->transform(), false);
        late->transform()->SetParent(mid->transform(), false);
    };
    xm->armed = true;
    g_calls.clear();
    root->SetActive(false);
    // L goes off as it joins M (already off), then Y as the inner walk reaches it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"M.off", "X.off", "L.off", "Y.off"}));
    EXPECT_FALSE(y->activeInHierarchy());
    EXPECT_FALSE(late->activeInHierarchy());
    // Later walks see the lists as they are now.
    g_calls.clear();
    root->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"M.on", "X.on", "L.on"}));
}

}  // namespace
