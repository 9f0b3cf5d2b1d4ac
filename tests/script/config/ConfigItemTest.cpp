// Configuration items: what they write back, what applying them does to the game, how their
// failures are told, and patches that try to hold the game up.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "script/config/ConfigItem.h"
#include "script/config/ScriptHook.h"
#include "tests/script/config/ConfigTestSupport.h"
#include "tests/script/interpreter/TestTypes.h"

namespace pf::test {
namespace {

// Config items are built by hand and applied to a live game object, and the outcome is read from
// its counter, from script globals and from the captured log. A set applies its items in order,
// and a failing item doesn't stop the ones after it. A named script is only stored when applied
// and needs a later run by that name, while a script with an empty name runs at once. Globals
// outlive the item that declared them, so later items, hooks and checks can read them.
class ConfigItemTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The patches find this object by its name, as in TestBarn.TestComponent.Count, so
        // renaming it here breaks the paths in the tests.
        barn = engine::GameObject::Create("TestBarn");
        counter = barn->AddComponent<::Test::TestComponent>();
    }
    static std::unique_ptr<ConfigSet> Set(const std::string& name) {
        auto set = std::make_unique<ConfigSet>();
        set->Name = name;
        return set;
    }
    // Plain pointers, not owned here. The test that destroys the barn reads neither of them
    // afterwards.
    engine::GameObject* barn = nullptr;
    ::Test::TestComponent* counter = nullptr;
};

TEST_F(ConfigItemTest, ItemsWriteThemselvesBackIndentedByDepth) {
    auto main = Set("Main");
    main->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = 2"));
    main->Patches.push_back(std::make_unique<ConfigScript>("var lib = 1;", "Lib"));
    main->Patches.push_back(std::make_unique<ConfigScriptRun>("Lib"));
    auto inner = Set("Inner");
    // A name of spaces and an empty name are both written as a bare <Script>.
    inner->Patches.push_back(std::make_unique<ConfigScript>("var x = 1;", "   "));
    inner->Patches.push_back(std::make_unique<ConfigScript>("var y = 1;", ""));
    main->Patches.push_back(std::move(inner));
    main->Patches.push_back(std::make_unique<ConfigScriptRun>(""));
    // Each depth adds two spaces: the inner set sits at depth 1, so its heading gets two and its
    // scripts four. A script writes only its name, not its source, while a patch writes its full
    // text.
    EXPECT_EQ(main->Dump(0),
              "config Main:\n"
              "  TestBarn.TestComponent.Count = 2\n"
              "  <Script Lib>\n"
              "  run Lib\n"
              "  config Inner:\n"
              "    <Script>\n"
              "    <Script>\n"
              "  run \n");
    ConfigPanel panel;
    panel.Name = "B";
    EXPECT_EQ(panel.Dump(1), "  panel B:\n");
    EXPECT_EQ(Set("Empty")->Dump(0), "config Empty:\n");
}

TEST_F(ConfigItemTest, ASetSetsAGameValueRunsANamedScriptAndAttachesAPerFrameHook) {
    auto main = Set("Main");
    main->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = 40 + 2"));
    // Applying this only stores the script; the run item after it is what sets the hook.
    main->Patches.push_back(std::make_unique<ConfigScript>(
        "var ticks = 0; ScriptHook.SetHook(@TestBarn, \"Update\", (GameObject g) => { ticks = ticks + 1; });", "Ticker"));
    main->Patches.push_back(std::make_unique<ConfigScriptRun>("Ticker"));
    engine::ScopedLogCapture log;
    main->Apply();
    EXPECT_EQ(counter->Count, 42);
    // One tick per frame: exactly 3 also shows that applying the set doesn't itself call the hook.
    Step(3);
    EXPECT_EQ(Text("ticks"), "3");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);

    engine::Object::Destroy(barn);
    Step();
    // Sampled one frame after the destruction, so the test doesn't settle whether the hook still
    // ticks in that frame, only that it has stopped afterwards.
    const std::string atDestruction = Var("ticks");
    Step(3);
    EXPECT_EQ(Var("ticks"), atDestruction);
}

TEST_F(ConfigItemTest, NamedScriptsRunByNameTheLastRegisteredWins) {
    ConfigScriptRun early("Lib");
    ConfigScript first("TestBarn.TestComponent.Count = 1;", "Lib");
    ConfigScript second("TestBarn.TestComponent.Count = 2;", "Lib");
    ConfigScript blankName("TestBarn.TestComponent.Count = 3;", "  ");
    engine::ScopedLogCapture log;
    // Both Lib scripts are already constructed here, yet the run fails: it is applying a script
    // that registers it, not constructing it.
    early.Apply();
    EXPECT_TRUE(log.Contains("CFG> Missing script Lib", engine::LogLevel::Error));
    EXPECT_EQ(counter->Count, 0);
    first.Apply();
    second.Apply();
    EXPECT_EQ(counter->Count, 0);  // registered, not run
    ConfigScript::RunNamedScript("Lib");
    EXPECT_EQ(counter->Count, 2);
    // Two spaces count as a real name here, so the script is stored and waits to be run under
    // exactly that name.
    blankName.Apply();
    EXPECT_EQ(counter->Count, 2);
    ConfigScript::RunNamedScript("  ");
    EXPECT_EQ(counter->Count, 3);
    // A script without a name runs at once, in the global context.
    ConfigScript("var shared = 5;", "").Apply();
    ConfigScript("TestBarn.TestComponent.Count = shared;", "").Apply();
    EXPECT_EQ(counter->Count, 5);
    ConfigScriptRun("").Apply();
    EXPECT_TRUE(log.Contains("CFG> Missing script ", engine::LogLevel::Error));
}

TEST_F(ConfigItemTest, FailuresAreLoggedAndTheNextItemFollows) {
    struct Case {
        const char* patch;
        const char* logged;  // none: nothing at all
    } cases[] = {
        {"TestBarn.TestComponent.Count = ", "CFG> Failed patching TestBarn.TestComponent.Count = \n"},
        {"TestBarn.NoSuch.Count = 1", "CFG> Failed patching TestBarn.NoSuch.Count = 1\n"},
        {"TestBarn.TestComponent.Count = HugeNumber.FromString(\"x\").mantis", "CFG> Failed patching TestBarn.TestComponent.Count = "},
        {"", nullptr},
        {"   ", nullptr},
    };
    // Each bad patch is paired with one that adds 1. Ending at before + 1 shows both that the bad
    // patch left the counter alone and that the next item ran, so the five cases take it from 0 to
    // 5.
    for (const Case& c : cases) {
        auto set = Set("S");
        set->Patches.push_back(std::make_unique<ConfigPatch>(c.patch));
        set->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = TestBarn.TestComponent.Count + 1"));
        const int before = counter->Count;
        // A new capture for each case, so the blank patches can be held to no entries at all,
        // whatever the level.
        engine::ScopedLogCapture log;
        set->Apply();
        EXPECT_EQ(counter->Count, before + 1) << c.patch;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged, engine::LogLevel::Error)) << c.patch;
        } else {
            EXPECT_EQ(log.Sink().Entries().size(), 0u) << c.patch;
        }
    }
}

TEST_F(ConfigItemTest, AHugeNumberLiteralInAPatchBecomesACall) {
    ConfigScript("HugeNumber price = 0;", "").Apply();
    // The number after # is the exponent: 1.5#3 gives 3 when read back below. The global must be
    // declared first, as the patch only assigns to it.
    ConfigPatch("price = 1.5#3").Apply();
    EXPECT_EQ(Var("price").substr(0, 10), "HugeNumber");
    ConfigPatch("TestBarn.TestComponent.Count = (int)price.exponent").Apply();
    EXPECT_EQ(counter->Count, 3);
}

TEST_F(ConfigItemTest, AHostilePatchEndsInAScriptErrorAndTheNextFrameRuns) {
    Run("var ticks = 0; ScriptHook.SetHook(@TestBarn, \"Update\", (GameObject g) => { ticks = ticks + 1; });");
    auto set = Set("Hostile");
    // Nameless, so the functions exist before the patches below call them. Spin never returns,
    // Deep recurses without an end, and Grow doubles a kept string each turn: 16 characters, then
    // 32, then 64.
    set->Patches.push_back(std::make_unique<ConfigScript>(
        "int Spin() { while (true) { } return 0; }"
        "int Deep(int n) { return Deep(n + 1); }"
        "int Grow() { var l = new List<string>(); var s = \"xxxxxxxxxxxxxxxx\"; while (true) { l.Add(s); s = s + s; } return 0; }",
        ""));
    set->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = Spin()"));
    set->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = Deep(0)"));
    set->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = Grow()"));
    // Assigning ticks to itself keeps its value, so the hook's count below stays exact.
    set->Patches.push_back(std::make_unique<ConfigScript>("while (true) { ticks = ticks; }", ""));
    set->Patches.push_back(std::make_unique<ConfigPatch>("TestBarn.TestComponent.Count = 9"));
    engine::ScopedLogCapture log;
    set->Apply();
    // The log line carries the patch's own text, so each of the three failures is checked
    // separately.
    EXPECT_TRUE(log.Contains("CFG> Failed patching TestBarn.TestComponent.Count = Spin()", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("CFG> Failed patching TestBarn.TestComponent.Count = Deep(0)", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("CFG> Failed patching TestBarn.TestComponent.Count = Grow()", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("Script ran longer than", engine::LogLevel::Error));
    EXPECT_EQ(counter->Count, 9);  // the item after them ran
    Step(2);
    EXPECT_EQ(Text("ticks"), "2");

    // A hostile per-frame hook fails every frame; the other hooks and the frames go on.
    Run("ScriptHook.AddHook(@TestBarn, \"Update\", (GameObject g) => { while (true) { } });");
    // The endless hook is added beside the counting one. Two more frames take ticks from 2 to 4;
    // had it replaced or blocked that hook, ticks would have stayed at 2.
    Step(2);
    EXPECT_EQ(Text("ticks"), "4");
}

}  // namespace
}  // namespace pf::test
