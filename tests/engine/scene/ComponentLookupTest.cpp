// Component look-ups by type find exactly what a cast would, in the same order, whatever mix of
// concrete types an object holds and however many types were met before.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Talker {  // an interface no component type derives from first
    virtual ~Talker() = default;
    virtual std::string Say() const = 0;
};

class Animal : public Behaviour {};
class Dog : public Animal {};
class Puppy : public Dog, public Talker {
public:
    std::string Say() const override { return "yip"; }
};
class Cat final : public Animal, public Talker {
public:
    std::string Say() const override { return "mew"; }
};
class Rock : public Component {};

// Many unrelated concrete types, to fill what is remembered per looked-up type.
template <int N>
class Pebble : public Animal {};

template <typename T>
std::vector<const Component*> ByCast(GameObject* root) {
    std::vector<const Component*> out;
    std::vector<Transform*> stack{root->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (auto& c : t->gameObject()->Components())
            if (dynamic_cast<T*>(c.get()) && !c->IsDestroying()) out.push_back(c.get());
        const auto& ch = t->Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

template <typename T>
std::vector<const Component*> Found(const std::vector<T*>& got) {
    std::vector<const Component*> out;
    for (T* t : got) out.push_back(dynamic_cast<const Component*>(t));
    return out;
}

template <typename T>
void ExpectSameAsCast(GameObject* root, const char* what) {
    SCOPED_TRACE(what);
    std::vector<const Component*> want = ByCast<T>(root);
    EXPECT_EQ(Found(root->GetComponentsInChildren<T>(true)), want);
    const Component* first = want.empty() ? nullptr : want.front();
    EXPECT_EQ(dynamic_cast<const Component*>(root->GetComponentInChildren<T>(true)), first);
    std::vector<const Component*> own;
    for (const Component* c : want)
        if (c->gameObject() == root) own.push_back(c);
    EXPECT_EQ(Found(root->GetComponents<T>()), own);
    EXPECT_EQ(dynamic_cast<const Component*>(root->GetComponent<T>()), own.empty() ? nullptr : own.front());
}

void ExpectAll(GameObject* root) {
    ExpectSameAsCast<Animal>(root, "Animal");
    ExpectSameAsCast<Dog>(root, "Dog");
    ExpectSameAsCast<Puppy>(root, "Puppy");
    ExpectSameAsCast<Cat>(root, "Cat");
    ExpectSameAsCast<Rock>(root, "Rock");
    ExpectSameAsCast<Behaviour>(root, "Behaviour");
    ExpectSameAsCast<Component>(root, "Component");
    ExpectSameAsCast<Talker>(root, "Talker");
    ExpectSameAsCast<const Dog>(root, "const Dog");
}

using ComponentLookupTest = pf::test::EngineTest;

TEST_F(ComponentLookupTest, LookupsMatchACastForEveryTypeAndOrder) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Rock>();
    root->AddComponent<Puppy>();
    root->AddComponent<Dog>();
    GameObject* a = GameObject::Create("A", root->transform());
    a->AddComponent<Cat>();
    a->AddComponent<Animal>();
    GameObject* b = GameObject::Create("B", a->transform());
    b->AddComponent<Dog>();
    b->AddComponent<Puppy>();
    GameObject* c = GameObject::Create("C", root->transform());
    c->AddComponent<Rock>();
    // Asked twice: the second time every answer comes from what the first one learned.
    ExpectAll(root);
    ExpectAll(root);
    // A component on its way out is not found; a new one of a known type is.
    Object::Destroy(root->GetComponent<Puppy>());
    b->AddComponent<Cat>();
    ExpectAll(root);
    Step();
    ExpectAll(root);
    EXPECT_EQ(root->GetComponent<Talker>(), nullptr);
    EXPECT_EQ(b->GetComponent<Talker>()->Say(), "yip");
}

template <int... N>
void AddPebbles(GameObject* go, std::integer_sequence<int, N...>) {
    (go->AddComponent<Pebble<N>>(), ...);
}

TEST_F(ComponentLookupTest, ManyConcreteTypesStillAnswerExactly) {
    // More concrete types than are remembered for one looked-up type: the rest are cast.
    GameObject* root = GameObject::Create("Root");
    AddPebbles(root, std::make_integer_sequence<int, 80>{});
    GameObject* child = GameObject::Create("Child", root->transform());
    child->AddComponent<Puppy>();
    child->AddComponent<Rock>();
    for (int pass = 0; pass < 2; ++pass) {
        ExpectAll(root);
        EXPECT_EQ(root->GetComponents<Animal>().size(), 80u);
        EXPECT_EQ(root->GetComponentInChildren<Dog>(), child->GetComponent<Puppy>());
    }
}

TEST_F(ComponentLookupTest, FindObjectsOfTypeMatchesACast) {
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Dog>();
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Puppy>();
    other->AddComponent<Cat>();
    auto dogs = SceneManager::Instance().FindObjectsOfType<Dog>();
    ASSERT_EQ(dogs.size(), 2u);
    EXPECT_EQ(dogs[0], root->GetComponent<Dog>());
    EXPECT_EQ(dogs[1], other->GetComponent<Puppy>());
    EXPECT_EQ(SceneManager::Instance().FindObjectOfType<Cat>(), other->GetComponent<Cat>());
    EXPECT_EQ(SceneManager::Instance().FindObjectsOfType<Animal>().size(), 3u);
}

}  // namespace
