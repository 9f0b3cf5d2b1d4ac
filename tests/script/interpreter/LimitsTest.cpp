// Scripts come from an outside configuration service: every run is bounded in steps, call
// depth, allocation and nesting, and a script that hits a bound fails while the game goes on.
#include <string>

#include "engine/reflect/Collections.h"
#include "script/interpreter/RunGuard.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

using VeskScript::RunGuard;

class LimitsTest : public ScriptTestBase {
protected:
    void TearDown() override {
        RunGuard::Limits() = VeskScript::RunLimits{};
        ScriptTestBase::TearDown();
    }
    // A run after one that hit a limit starts with its full allowance.
    void ExpectTheNextRunStartsAfresh() {
        Run("int n = 0; for (int i = 0; i < 1000; i++) n++;");
        EXPECT_EQ(Show(Var("n")), "System.Int32 1000");
    }
};

TEST_F(LimitsTest, AnEndlessLoopEndsInAnError) {
    RunGuard::Limits().maxSteps = 100000;
    RunGuard::Limits().maxMilliseconds = 60000;  // the step limit is what must stop it, even on a slow build
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("while (true) { }"), "Script ran longer than 100000 steps");
    EXPECT_EQ(Failure("int i = 0; for (;;) { i++; }"), "Script ran longer than 100000 steps");
    ExpectTheNextRunStartsAfresh();
}

TEST_F(LimitsTest, EndlessRecursionEndsInAnErrorAndLogsBoundedly) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("int down(int n) { return down(n + 1); } down(0);"), "Script calls nested deeper than 200");
    EXPECT_LE(log.Count(engine::LogLevel::Error), RunGuard::Limits().maxErrorLines + 1);
    EXPECT_TRUE(log.Contains("left out of this run"));
    Run("int ok = 1;");
    EXPECT_EQ(Show(Var("ok")), "System.Int32 1");
}

TEST_F(LimitsTest, DeepNativeRecursionIsStoppedBeforeTheStackRunsOut) {
    RunGuard::Limits().maxCallDepth = 1000000;
    RunGuard::Limits().maxStackBytes = 256u << 10;
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("int down(int n) { return down(n + 1); } down(0);"), "Script nested too deeply");
}

TEST_F(LimitsTest, AllocationIsBounded) {
    RunGuard::Limits().maxAllocationBytes = 1u << 20;
    RunGuard::Limits().maxMilliseconds = 60000;  // the allocation limit is what must stop them, even on a slow build
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("string s = \"x\"; while (true) s = s + s;"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var a = new int[100000000];"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var l = new List<int>(); while (true) l.Add(1);"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var a = new int[-1];"), "Arithmetic operation resulted in an overflow.");
}

TEST_F(LimitsTest, TheCopiesTextMethodsMakeCountAgainstTheAllocationLimit) {
    RunGuard::Limits().maxAllocationBytes = 1u << 20;
    RunGuard::Limits().maxMilliseconds = 60000;  // the allocation limit is what must stop them, even on a slow build
    engine::ScopedLogCapture log;
    const char* copies[] = {"s.ToUpper()", "s.ToLower()", "s.Trim()", "s.Substring(0)", "s.Substring(1, 4000)",
                            "s.Replace(\"x\", \"y\")", "s.ToString()", "(string)(object)s + \"\""};
    for (const char* copy : copies) {
        context = std::make_unique<VeskScript::ScriptContext>();
        std::string script = std::string("string s = \"x\"; while (s.Length < 4096) s = s + s; var kept = new List<string>(); "
                                         "while (true) kept.Add(") + copy + ");";
        EXPECT_EQ(Failure(script), "Script allocation limit exceeded (1048576 bytes)") << copy;
        // What the list holds (copies of 4000 characters or more) stays within the limit.
        int count = engine::Collections::AsList(Var("kept"))->Count();
        EXPECT_LE(count * 4000, 1 << 20) << copy;
    }
}

TEST_F(LimitsTest, GoingThroughALongTextCostsStepsInProportion) {
    RunGuard::Limits().maxSteps = 100000;
    RunGuard::Limits().maxMilliseconds = 60000;  // the step limit is what must stop them, even on a slow build
    engine::ScopedLogCapture log;
    // A text of a million characters, then a thousand calls that each go through all of it.
    Run("string s = \"x\"; while (s.Length < 1000000) s = s + s;");
    const char* walks[] = {"s.Length", "s[999999]", "s.Substring(999990, 5)", "s.Contains(\"y\")", "s.IndexOf(\"y\")",
                           "s.EndsWith(s)", "s == s + \"\""};
    for (const char* walk : walks)
        EXPECT_EQ(Failure(std::string("var n = 0; for (int i = 0; i < 1000; i++) n = ") + walk + ";"),
                  "Script ran longer than 100000 steps")
            << walk;
    // A short text costs next to nothing.
    Run("string t = \"abc\"; int k = 0; for (int i = 0; i < 20000; i++) k = t.Length + t.IndexOf(\"c\");");
    EXPECT_EQ(Show(Var("k")), "System.Int32 5");
}

TEST_F(LimitsTest, EveryRunHasATimeBudget) {
    RunGuard::Limits().maxSteps = 1'000'000'000'000ull;
    RunGuard::Limits().maxMilliseconds = 20;
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("while (true) { }"), "Script ran longer than 20 ms");
    EXPECT_EQ(Failure("int f() { return 1; } for (;;) { f(); }"), "Script ran longer than 20 ms");
    ExpectTheNextRunStartsAfresh();
}

TEST_F(LimitsTest, ARunsLogLinesAreCapped) {
    RunGuard::Limits().maxLogLines = 10;
    engine::ScopedLogCapture log;
    Run("for (int i = 0; i < 1000; i++) { Console.WriteLine(i); Debug.Log(i); }");
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 11);  // ten lines and the note that the rest are left out
    EXPECT_TRUE(log.Contains("Script log lines past this one are left out of this run", engine::LogLevel::Warning));
    Run("Debug.LogError(\"again\");");
    EXPECT_TRUE(log.Contains("again", engine::LogLevel::Error));
}

TEST_F(LimitsTest, DeepNestingEndsInAnOrderlyError) {
    engine::ScopedLogCapture log;
    // Within the parser's bounds, but deep for the builder and the evaluator.
    std::string chain = "var r = 1";
    for (int i = 0; i < 1500; ++i) chain += " + -1";
    EXPECT_EQ(Failure(chain + ";"), "");
    std::string unary = "var r = ";
    for (int i = 0; i < 1900; ++i) unary += "- ";
    try {
        Run(unary + "1;");
    } catch (const VeskScript::ScriptError&) {
        // Refused or too deep: either way an orderly failure.
    }
    Run("int after = 2;");
    EXPECT_EQ(Show(Var("after")), "System.Int32 2");
}

TEST_F(LimitsTest, ACallableCalledFromTheGameHasLimitsOfItsOwn) {
    RunGuard::Limits().maxSteps = 10000;
    Run("function spin = () => { while (true) { } };");
    auto* v = context->TopScope().GetVariable("spin");
    ASSERT_NE(v, nullptr);
    auto* callable = static_cast<VeskScript::ICallable*>(
        v->currentValue.Type()->CastTo(engine::TypeRegistry::Of<VeskScript::ICallable>(), v->currentValue.Ptr()));
    engine::ScopedLogCapture log;
    EXPECT_THROW(callable->Call(*context, {}), VeskScript::ScriptError);
    EXPECT_FALSE(RunGuard::Running());
}

}  // namespace
}  // namespace pf::test
