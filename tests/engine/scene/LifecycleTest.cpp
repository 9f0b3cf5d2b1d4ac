/*
 * Drives the scene layer with real objects and checks the callbacks, fields and references that
 * result. Probe components append labelled lines to one shared list as their callbacks run, and
 * Linker components hold references and a number for scene JSON or cloning to fill. The fixture
 * empties the list and registers both types before a test begins, because the JSON finds component
 * types by their registered names. Tests build objects by hand or from JSON, advance frames with
 * Step, then compare the list, the lookups or the references.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// One list for all Probes, so the order of calls across objects can be compared too. It outlives a
// test, hence the clearing in SetUp and wherever only later calls matter.
std::vector<std::string> g_calls;

class Probe : public Behaviour {
public:
    // Read at the moment of each call, so a label changed after Awake shows only in later entries.
    std::string Label = "probe";
    int Updates = 0;
    void Awake() override { g_calls.push_back(Label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(Label + ".OnEnable"); }
    void Start() override { g_calls.push_back(Label + ".Start"); }
    void Update() override {
        // The old value is compared: the first call sees 0 and logs, later ones see 1, 2 and so on
        // and add nothing. The list thus stays the same however many frames run.
        if (Updates++ == 0) g_calls.push_back(Label + ".Update");
    }
    void OnDisable() override { g_calls.push_back(Label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(Label + ".OnDestroy"); }
};

// Has one reference to a component and one to an object: a path for Target must lead on to a Probe
// on the object found, while Other takes the object itself.
class Linker : public Behaviour {
public:
    Ref<Probe> Target;
    Ref<GameObject> Other;
    // Differs from the 4 and 7 the tests assign, so a value that was not applied shows.
    float Speed = 1.5f;
};

class SceneTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_calls.clear();
        // Only Label is registered; Updates is run-time state that scene JSON has no name for.
        Reflect<Probe>("Test.Probe").Base<Behaviour>().Field("Label", &Probe::Label);
        Reflect<Linker>("Test.Linker")
            .Base<Behaviour>()
            .Field("Target", &Linker::Target)
            .Field("Other", &Linker::Other)
            .Field("Speed", &Linker::Speed);
    }
};

TEST_F(SceneTest, AddComponentWakesAtOnceAndStartsBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>()->Label = "a";  // label set after Awake ran
    // Start is absent here because it waits for the frame, by which time the label is "a".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(SceneTest, SceneFileWakesEveryObjectBeforeAnyStartAndResolvesReferences) {
    // The link comes before the child it names, so its path cannot be resolved at the point where
    // the component is read.
    Json doc = Json::parse(R"({"objects": [
        {"name": "Root", "components": [{"type": "Test.Probe", "Label": "root"},
                                         {"type": "Test.Linker", "Target": "Root/Child", "Other": "Root", "Speed": 4}],
         "children": [{"name": "Child", "components": [{"type": "Test.Probe", "Label": "child"}]}]}
    ]})");
    Scene* scene = SceneManager::Instance().ActiveScene();
    ASSERT_TRUE(SceneFile::BuildScene(*scene, doc, "test.json"));
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    // The entries carry the labels from the JSON, so fields are set before Awake, unlike with
    // AddComponent, where the label arrives too late for it.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    Step();
    // Four wake entries plus two Starts and two first Updates make 8.
    EXPECT_EQ(g_calls.size(), 8u);
    EXPECT_EQ(g_calls[4], "root.Start");
    EXPECT_EQ(g_calls[5], "child.Start");

    GameObject* root = SceneManager::Instance().Find("Root");
    ASSERT_NE(root, nullptr);
    auto* link = root->GetComponent<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_FLOAT_EQ(link->Speed, 4.0f);
    ASSERT_TRUE(link->Target);
    EXPECT_EQ(link->Target->Label, "child");
    EXPECT_EQ(link->Other.Get(), root);
}

TEST_F(SceneTest, UnknownTypesAndFieldsAreReportedAndLoadingGoesOn) {
    ScopedLogCapture log;
    Json doc = Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "NoSuchType"}, {"type": "Test.Probe", "Colour": 3, "Label": "a"}]},
        {"name": "B", "components": [{"type": "Test.Linker", "Target": "Nowhere"}]}
    ]})");
    // Problems are counted and logged but do not fail the build, so the result is still true.
    ASSERT_TRUE(SceneFile::BuildScene(*SceneManager::Instance().ActiveScene(), doc, "bad.json"));
    // One each for the unknown type, the unknown field and the path that leads nowhere.
    EXPECT_EQ(SceneFile::LastProblemCount(), 3);
    EXPECT_TRUE(log.Contains("bad.json: A: unknown component type 'NoSuchType'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("bad.json: A: unknown field 'Colour'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("no object at 'Nowhere'", LogLevel::Warning));
    GameObject* a = SceneManager::Instance().Find("A");
    ASSERT_NE(a, nullptr);
    // Label shares its component with the unknown field, so its value shows that the rest of the
    // component was still read.
    EXPECT_EQ(a->GetComponent<Probe>()->Label, "a");
}

TEST_F(SceneTest, ANameThatIsNoTextIsReportedAndTheObjectKeepsTheDefault) {
    ScopedLogCapture log;
    Json doc = Json::parse(R"({"objects": [{"name": [6, 49, -42]}, {"name": "B"}]})");
    ASSERT_TRUE(SceneFile::BuildScene(*SceneManager::Instance().ActiveScene(), doc, "odd.json"));
    // A list cannot be read as text, so the first object is found under the default name.
    EXPECT_NE(SceneManager::Instance().Find("GameObject"), nullptr);
    EXPECT_NE(SceneManager::Instance().Find("B"), nullptr);
    EXPECT_GE(log.Count(LogLevel::Warning), 1);
}

// Scene data reaches fields through a table kept per type: a field registered after the
// type's first load is found by the next one, and one no longer scene data is refused.
class Grower : public Behaviour {
public:
    int Seeds = 0;
    float Water = 0;
};

TEST_F(SceneTest, FieldsRegisteredAfterALoadAreSeenByTheNext) {
    Reflect<Grower>("Test.Grower").Base<Behaviour>().Field("Seeds", &Grower::Seeds);
    // Gives null both when nothing was built and when the component is absent, so one assertion
    // covers the two.
    auto build = [](const char* json) {
        GameObject* go = SceneFile::Build(Json::parse(json), nullptr, "grower.json");
        return go ? go->GetComponent<Grower>() : nullptr;
    };
    Grower* first = build(R"({"name": "G", "components": [{"type": "Test.Grower", "Seeds": 4}]})");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Seeds, 4);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);

    // Adds to the existing registration: Seeds still loads in the next build.
    Reflect<Grower>("Test.Grower").Field("Water", &Grower::Water);
    Grower* second = build(R"({"name": "G", "components": [{"type": "Test.Grower", "Seeds": 5, "Water": 0.5}]})");
    ASSERT_TRUE(second);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
    EXPECT_EQ(second->Seeds, 5);
    EXPECT_EQ(second->Water, 0.5f);

    // Registering the same name again with Scripts changes how Water is treated, and scene JSON
    // may no longer set it.
    Reflect<Grower>("Test.Grower").Field("Water", &Grower::Water, Scripts);
    ScopedLogCapture log;
    Grower* third = build(R"({"name": "G", "components": [{"type": "Test.Grower", "Water": 0.25}]})");
    ASSERT_TRUE(third);
    // The count belongs to the latest build alone: 1 here, after builds that gave 0. The refused
    // 0.25 leaves Water at its default.
    EXPECT_EQ(SceneFile::LastProblemCount(), 1);
    EXPECT_EQ(third->Water, 0.0f);
}

TEST_F(SceneTest, DestroyHappensAtEndOfFrameWithDisableThenDestroy) {
    GameObject* parent = GameObject::Create("P");
    parent->AddComponent<Probe>()->Label = "p";
    GameObject* child = GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>()->Label = "c";
    Step();
    // The raw pointers dangle once the objects are gone, whereas a Ref turns false and can still
    // be asked.
    Ref<GameObject> pref(parent), cref(child);
    g_calls.clear();
    Object::Destroy(parent);
    EXPECT_TRUE(pref);  // still there until the end of the frame
    // Lookups pass over an object waiting to be destroyed, even while references to it still hold.
    EXPECT_EQ(SceneManager::Instance().Find("P"), nullptr);
    Step();
    EXPECT_FALSE(pref);
    // Only the parent was handed to Destroy; the child goes with it.
    EXPECT_FALSE(cref);
    // Disable runs down the tree; destruction runs children first.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}));
}

TEST_F(SceneTest, DeactivatedObjectsGetNoUpdatesAndWakeWhenActivated) {
    GameObject* go = GameObject::Create("A");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(g_calls.empty());  // inactive objects do not wake
    Step();
    EXPECT_EQ(p->Updates, 0);
    go->SetActive(true);
    Step();
    // Two frames have run, but the object was inactive in the first, so it counts one update.
    EXPECT_EQ(p->Updates, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.Update"}));
}

TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root->transform());
    auto* probe = child->AddComponent<Probe>();
    probe->Label = "inner";
    auto* link = root->AddComponent<Linker>();
    link->Target = probe;
    link->Speed = 7;
    GameObject* outside = GameObject::Create("Outside");
    link->Other = outside;

    GameObject* clone = Instantiate(root);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "Root(Clone)");
    auto* clink = clone->GetComponent<Linker>();
    ASSERT_NE(clink, nullptr);
    EXPECT_FLOAT_EQ(clink->Speed, 7);
    ASSERT_TRUE(clink->Target);
    EXPECT_NE(clink->Target.Get(), probe);  // points into the copy
    // Labels and names match in both trees, so the parent is what proves the target belongs to the
    // clone.
    EXPECT_EQ(clink->Target->gameObject()->transform()->parent(), clone->transform());
    EXPECT_EQ(clink->Target->Label, "inner");
    EXPECT_EQ(clink->Other.Get(), outside);  // outside the tree: the same object
}

TEST_F(SceneTest, LookupsByNamePathAndTag) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a->transform());
    GameObject* c = GameObject::Create("C", b->transform());
    c->SetTag("Player");
    EXPECT_EQ(SceneManager::Instance().Find("A/B/C"), c);
    // A bare name matches at any depth, here two levels down, while a path with slashes spells out
    // the way from the root.
    EXPECT_EQ(SceneManager::Instance().Find("C"), c);
    EXPECT_EQ(SceneManager::Instance().FindWithTag("Player"), c);
    EXPECT_EQ(a->transform()->Find("B/C"), c->transform());
    EXPECT_EQ(c->transform()->Path(), "A/B/C");
    // C itself is never switched off; an inactive ancestor is enough to hide it from both lookups.
    b->SetActive(false);
    EXPECT_EQ(SceneManager::Instance().Find("A/B/C"), nullptr);  // only active objects
    EXPECT_EQ(SceneManager::Instance().FindWithTag("Player"), nullptr);
}

TEST_F(SceneTest, ObjectsKeptAcrossLoadsSurviveASceneLoad) {
    GameObject* kept = GameObject::Create("Kept");
    Object::DontDestroyOnLoad(kept);
    GameObject* dropped = GameObject::Create("Dropped");
    Ref<GameObject> k(kept), d(dropped);
    // Reports success without building anything, so whatever is alive afterwards survived the
    // load.
    SceneManager::Instance().SetLoader([](Scene&, const std::string&) { return true; });
    SceneManager::Instance().LoadScene("Other");
    // The outcome is checked only after a frame, so the test does not depend on the load happening
    // inside the call.
    Step();
    EXPECT_TRUE(k);
    EXPECT_FALSE(d);
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->Name(), "Other");
}

TEST_F(SceneTest, WorldPlacementFollowsTheParent) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* child = GameObject::Create("C", parent->transform());
    // The parent's turn makes the local (0,0,1) into (1,0,0), and adding its position (10,0,0)
    // gives (11,0,0).
    child->transform()->SetLocalPosition({0, 0, 1});
    // Forward of a parent turned right by 90 degrees is +X.
    EXPECT_TRUE(Vector3::Approximately(child->transform()->Position(), {11, 0, 0}, 1e-4f));
    // Passing true keeps the world position, so the local one has to change as the parent goes
    // away.
    child->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(Vector3::Approximately(child->transform()->Position(), {11, 0, 0}, 1e-4f));
    // The detached child now counts as a root beside P.
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->GetRootGameObjects().size(), 2u);
}

}  // namespace
