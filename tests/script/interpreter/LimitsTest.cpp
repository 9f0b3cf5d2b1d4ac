// Scripts come from an outside configuration service: every run is bounded in steps, call
// depth, allocation and nesting, and a script that hits a bound fails while the game goes on.
#include <string>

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
};

TEST_F(LimitsTest, AnEndlessLoopEndsInAnError) {
    RunGuard::Limits().maxSteps = 100000;
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("while (true) { }"), "Script ran longer than 100000 steps");
    EXPECT_EQ(Failure("int i = 0; for (;;) { i++; }"), "Script ran longer than 100000 steps");
    // The next run starts with its full allowance.
    Run("int n = 0; for (int i = 0; i < 1000; i++) n++;");
    EXPECT_EQ(Show(Var("n")), "System.Int32 1000");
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
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("string s = \"x\"; while (true) s = s + s;"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var a = new int[100000000];"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var l = new List<int>(); while (true) l.Add(1);"), "Script allocation limit exceeded (1048576 bytes)");
    EXPECT_EQ(Failure("var a = new int[-1];"), "Arithmetic operation resulted in an overflow.");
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
