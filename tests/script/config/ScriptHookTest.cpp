// Script functions on an object's moments: per frame until the object goes, the list
// operations, the moments themselves, failures that leave play going, and lists or hooks
// changed from inside their own call.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "script/config/ScriptHook.h"
#include "script/interpreter/ScriptError.h"
#include "tests/script/config/ConfigTestSupport.h"

namespace pf::test {
namespace {

using VeskScript::ScriptHook;

class ScriptHookTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        barn = engine::GameObject::Create("TestBarn");
        Run("var a = 0; var b = 0; var c = 0;"
            "function fa = (GameObject o) => { a = a + 1; };"
            "function fb = (GameObject o) => { b = b + 1; };"
            "function fc = (GameObject o) => { c = c + 1; };");
    }
    static int Hooks(engine::GameObject* go) { return static_cast<int>(go->GetComponents<ScriptHook>().size()); }
    engine::GameObject* barn = nullptr;
};

TEST_F(ScriptHookTest, APerFrameHookGetsItsObjectEveryFrameAndStopsWithIt) {
    Run("object seen = null; ScriptHook.SetHook(@TestBarn, \"Update\", (GameObject g) => { a = a + 1; seen = g; });");
    Step(3);
    EXPECT_EQ(Text("a"), "3");
    EXPECT_EQ(Var("seen"), "Engine.GameObject TestBarn (Engine.GameObject)");

    engine::Object::Destroy(barn);
    Step();
    const std::string atDestruction = Var("a");
    Step(3);
    EXPECT_EQ(Var("a"), atDestruction);
    EXPECT_EQ(Var("seen"), "null");
}

TEST_F(ScriptHookTest, TheListOperationsOfAHook) {
    struct Case {
        const char* script;
        const char* a;
        const char* b;
    } cases[] = {
        {"ScriptHook.SetHook(o, \"Update\", fa); ScriptHook.SetHook(o, \"Update\", fb);", "0", "1"},
        {"ScriptHook.AddHook(o, \"Update\", fa); ScriptHook.AddHook(o, \"Update\", fa);", "2", "0"},
        {"ScriptHook.AddHook(o, \"Update\", fa); ScriptHook.AddHook(o, \"Update\", fa); ScriptHook.RemoveHook(o, \"Update\", fa);",
         "1", "0"},
        {"ScriptHook.AddHook(o, \"Update\", fa); ScriptHook.RemoveHook(o, \"Update\", fb);", "1", "0"},
        {"ScriptHook.RemoveHook(o, \"Update\", fa); ScriptHook.ClearHook(o, \"Update\");", "0", "0"},
    };
    for (const Case& k : cases) {
        engine::GameObject* go = engine::GameObject::Create("Target");
        Run("a = 0; b = 0; var o = @Target;");
        Run(k.script);
        Step();
        EXPECT_EQ(Text("a"), std::string() + k.a) << k.script;
        EXPECT_EQ(Text("b"), std::string() + k.b) << k.script;
        EXPECT_LE(Hooks(go), 1) << k.script;
        engine::Object::DestroyImmediate(go);
    }
}

TEST_F(ScriptHookTest, AnEventNameOutsideTheTableFails) {
    for (const char* name : {"update", "LateUpdate", ""}) {
        try {
            Run(std::string("ScriptHook.AddHook(@TestBarn, \"") + name + "\", fa);");
            ADD_FAILURE() << name;
        } catch (const VeskScript::ScriptError& e) {
            EXPECT_EQ(e.RootMessage(), std::string("Invalid Hook eventName ") + name);
        }
    }
    EXPECT_EQ(Hooks(barn), 0);
}

TEST_F(ScriptHookTest, EachMomentCallsItsHook) {
    Run("ScriptHook.SetHook(@TestBarn, \"OnEnable\", fa); ScriptHook.SetHook(@TestBarn, \"OnDisable\", fb);"
        "ScriptHook.SetHook(@TestBarn, \"FixedUpdate\", fc);");
    // The new hooks were added before their callables were given: nothing ran yet.
    EXPECT_EQ(Text("a"), "0");
    Step(3);  // one physics step a frame on the virtual clock
    EXPECT_EQ(Text("c"), "3");
    barn->SetActive(false);
    EXPECT_EQ(Text("b"), "1");
    Step();
    EXPECT_EQ(Text("c"), "3");  // asleep
    barn->SetActive(true);
    EXPECT_EQ(Text("a"), "1");

    // Clearing a hook on an active object disables it first; an OnDestroy hook runs as it goes.
    Run("a = 0; b = 0; ScriptHook.SetHook(@TestBarn, \"OnDestroy\", fa); ScriptHook.ClearHook(@TestBarn, \"OnDestroy\");"
        "ScriptHook.ClearHook(@TestBarn, \"OnDisable\");");
    EXPECT_EQ(Text("a"), "1");
    EXPECT_EQ(Text("b"), "1");
    EXPECT_EQ(Hooks(barn), 2);  // OnEnable and FixedUpdate stay
}

TEST_F(ScriptHookTest, ClearingHooksOfAnObjectAndItsActiveDescendants) {
    auto* child = engine::GameObject::Create("Child", barn->transform());
    auto* sleeper = engine::GameObject::Create("Sleeper", barn->transform());
    for (auto* go : {barn, child, sleeper})
        ScriptHook::AddHook(go, "Update", nullptr), ScriptHook::AddHook(go, "FixedUpdate", nullptr);
    sleeper->SetActive(false);

    Run("ScriptHook.ClearHooks(@TestBarn, false);");
    EXPECT_EQ(Hooks(barn), 0);
    EXPECT_EQ(Hooks(child), 2);
    EXPECT_EQ(Hooks(sleeper), 2);

    ScriptHook::AddHook(barn, "Update", nullptr);
    Run("ScriptHook.ClearHooks(@TestBarn, true);");
    EXPECT_EQ(Hooks(barn), 0);
    EXPECT_EQ(Hooks(child), 0);
    EXPECT_EQ(Hooks(sleeper), 2);  // inactive: skipped

    // An inactive target loses its own hooks all the same.
    ScriptHook::AddHook(barn, "Update", nullptr);
    Run("var held = @TestBarn; held.SetActive(false); ScriptHook.ClearHooks(held, false);");
    EXPECT_EQ(Hooks(barn), 0);
}

TEST_F(ScriptHookTest, AFailingCallableIsLoggedEachFrameAndTheOthersStillRun) {
    Run("ScriptHook.AddHook(@TestBarn, \"Update\", (GameObject o) => { o.NoSuchMember = 1; }); ScriptHook.AddHook(@TestBarn, \"Update\", fb);");
    engine::ScopedLogCapture log;
    Step();
    const int perFrame = log.Count(engine::LogLevel::Error);
    EXPECT_GT(perFrame, 0);
    Step(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3 * perFrame);  // the same lines every frame
    EXPECT_TRUE(log.Contains("NoSuchMember", engine::LogLevel::Error));
    EXPECT_EQ(Text("b"), "3");
    EXPECT_EQ(Hooks(barn), 1);
}

TEST_F(ScriptHookTest, ACallableThatChangesItsOwnListEndsThatCallAndTheNewListServesNextFrame) {
    Run("function first = (GameObject o) => { a = a + 1; if (a == 1) ScriptHook.AddHook(o, \"Update\", fb); };"
        "ScriptHook.AddHook(@TestBarn, \"Update\", first); ScriptHook.AddHook(@TestBarn, \"Update\", fc);");
    engine::ScopedLogCapture log;
    Step();
    EXPECT_EQ(Text("a"), "1");
    EXPECT_EQ(Text("c"), "0");  // after the change: not called this time
    EXPECT_TRUE(log.Contains("Collection was modified", engine::LogLevel::Error));
    Step();
    EXPECT_EQ(Text("a"), "2");
    EXPECT_EQ(Text("c"), "1");
    EXPECT_EQ(Text("b"), "1");
}

TEST_F(ScriptHookTest, AHookClearedFromItsOwnCallGoesSafely) {
    // Enabling calls the hook and then lists it; clearing itself inside that call must not pull
    // it from under the scene. The same for a per-frame hook that clears every hook it has.
    Run("ScriptHook.SetHook(@TestBarn, \"OnEnable\", (GameObject o) => { a = a + 1; ScriptHook.ClearHook(o, \"OnEnable\"); });"
        "ScriptHook.SetHook(@TestBarn, \"Update\", (GameObject o) => { b = b + 1; ScriptHook.ClearHooks(o, false); });"
        "ScriptHook.SetHook(@TestBarn, \"OnDestroy\", (GameObject o) => { c = c + 1; ScriptHook.ClearHooks(o, false); });");
    barn->SetActive(false);
    barn->SetActive(true);
    EXPECT_EQ(Text("a"), "1");
    Step(3);
    EXPECT_EQ(Text("b"), "1");
    EXPECT_EQ(Text("c"), "1");
    EXPECT_EQ(Hooks(barn), 0);
    barn->SetActive(false);
    barn->SetActive(true);
    EXPECT_EQ(Text("a"), "1");
}

}  // namespace
}  // namespace pf::test
