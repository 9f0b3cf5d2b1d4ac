// Scripts, the shared context and scopes: compiling once, what persists between runs, where
// declarations land, how break, continue and return travel, and the using table.
#include <sstream>

#include "script/grammar/ScriptSource.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

using VeskScript::Script;
using VeskScript::ScriptContext;
using VeskScript::ScriptError;

class ScriptTest : public ScriptTestBase {};

TEST_F(ScriptTest, BlankTextCompilesToNothingAndRunsQuietly) {
    // Whitespace alone counts as no script: nothing is compiled and no text is kept for later, so
    // Run has nothing to execute and must simply return.
    Script blank("  \n\t ");
    EXPECT_FALSE(blank.IsCompiled());
    EXPECT_FALSE(blank.SourceCode().has_value());
    EXPECT_NO_THROW(blank.Run(context.get()));
}

TEST_F(ScriptTest, CompilesOnceAndReleasesItsText) {
    Script s("int x = 1;");
    EXPECT_TRUE(s.IsCompiled());
    // The text is gone once compiled, so both runs below can only use the compiled form. Each run
    // declares x anew, which leaves it at 1.
    EXPECT_FALSE(s.SourceCode().has_value());
    s.Run(context.get());
    s.Run(context.get());
    EXPECT_EQ(Show(Var("x")), "System.Int32 1");
}

TEST_F(ScriptTest, TopLevelVariablesPersistInTheGlobalContext) {
    ScriptContext& global = ScriptContext::GlobalContext();
    // Run without an argument uses the global context and the next line passes that context
    // explicitly; 1 + 41 = 42 shows that both reach the same variable.
    Script("int persisted = 1;").Run();
    Script("persisted = persisted + 41;").Run(&global);
    EXPECT_EQ(Show(global.TopScope().GetVariable("persisted")->currentValue), "System.Int32 42");
    // Running the declaration again declares the variable again with its first value.
    Script("int persisted = 1;").Run();
    EXPECT_EQ(Show(global.TopScope().GetVariable("persisted")->currentValue), "System.Int32 1");
    // A context of its own does not see it.
    EXPECT_EQ(Failure("persisted = 2;"), "Cannot set persisted");
}

TEST_F(ScriptTest, BlocksOpenNoScopeButBranchesAndLoopsDo) {
    Run("{ int y = 2; } y = 3;");
    EXPECT_EQ(Show(Var("y")), "System.Int32 3");
    // Storing to a plain name that no visible scope declares is a failure, not a new declaration,
    // so the error proves that the inner variable ended with its branch.
    EXPECT_EQ(Failure("if (true) { int inner = 1; } inner = 2;"), "Cannot set inner");
    EXPECT_EQ(Failure("for (int i = 0; i < 1; i++) {} i = 2;"), "Cannot set i");
}

TEST_F(ScriptTest, FunctionsSeeTopLevelButNotTheCallersLocals) {
    Run("int top = 5; int seeTop() { return top; } int a = seeTop();");
    EXPECT_EQ(Show(Var("a")), "System.Int32 5");
    // The call is made while local is alive in the branch. Lookup goes from the function's own
    // scope straight to the top scope, so the caller's branch is skipped.
    EXPECT_EQ(Failure("int f() { return local; } if (true) { int local = 1; int b = f(); }"), "Invalid identifier local");
}

TEST_F(ScriptTest, DollarNamesLiveInTheTopScope) {
    Run("void f() { $made = 7; } f();");
    // An assignment without a declared type keeps the literal's own type, Int64. Copying it into
    // the declared int below converts it to Int32.
    EXPECT_EQ(Show(Var("$made")), "System.Int64 7");
    Run("int n = $made;");
    EXPECT_EQ(Show(Var("n")), "System.Int32 7");
    // A "$" name that was never set reads as none, where a plain unknown name raises "Invalid
    // identifier".
    EXPECT_EQ(Show(Eval("$never")), "null");
}

TEST_F(ScriptTest, TopLevelReturnEndsTheRunAndTheNextStartsClear) {
    // If the return were still pending in the context after this run, the later r = 3 would be
    // skipped and r would stay 1.
    Run("int r = 1; return 5; r = 2;");
    EXPECT_EQ(Show(Var("r")), "System.Int32 1");
    Run("r = 3;");
    EXPECT_EQ(Show(Var("r")), "System.Int32 3");
}

TEST_F(ScriptTest, ContinueInASwitchEndsTheSwitchOnly) {
    // Unlike in C++, continue stops at the switch, so after++ also runs in the pass where n is 2:
    // three passes give 3. If it reached the while loop, the result would be 2.
    Run("int n = 0; int after = 0; while (n < 3) { n++; switch (n) { case 2: continue; default: break; } after++; }");
    EXPECT_EQ(Show(Var("after")), "System.Int32 3");
}

TEST_F(ScriptTest, SyntaxErrorsAreWarningsWithTheirLine) {
    engine::ScopedLogCapture log;
    Run("int a = 1;\nint b = 2;\nint c = 3 3;\n");
    EXPECT_TRUE(log.Contains("Script Syntex error line 3 3", engine::LogLevel::Warning));
    EXPECT_EQ(Show(Var("b")), "System.Int32 2");
}

TEST_F(ScriptTest, NothingFromTheFirstSyntaxErrorOnIsRun) {
    // Recovery reads this as `if (false) int;` and a separate `hit = 1;`.
    engine::ScopedLogCapture log;
    // If only the broken statement were dropped, the recovered assignment would run and set hit to
    // 1. The last line is valid by itself but comes after the error, so its variable is never
    // declared and reads as "null".
    Run("int hit = 0; int before = 1;\nif (false) int hit = 1;\nint after = 1;");
    EXPECT_EQ(Show(Var("hit")), "System.Int32 0");
    EXPECT_EQ(Show(Var("before")), "System.Int32 1");
    EXPECT_EQ(Show(Var("after")), "null");
    EXPECT_TRUE(log.Contains("are not run", engine::LogLevel::Warning));
}

TEST_F(ScriptTest, ExpressionScriptsGiveTheirValueAndRunGivesNothing) {
    Script e("6 * 7", Script::Expression);
    EXPECT_EQ(Show(e.Evaluate(context.get())), "System.Int64 42");
    EXPECT_NO_THROW(e.Run(context.get()));
    // The script is created before patched exists, because the name is looked up only when it
    // runs. The stored 3 takes the variable's declared type, Int32.
    Script a("patched = 3", Script::Assignment | Script::LastMinute);
    Run("int patched = 0;");
    a.Run(context.get());
    EXPECT_EQ(Show(Var("patched")), "System.Int32 3");
}

TEST_F(ScriptTest, FailuresOfCompilationCarryTheirCause) {
    try {
        // Message gives the outermost failure and RootMessage the innermost cause. FAIL is reached
        // only when the constructor doesn't throw.
        Script("int x = 10L;");
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Message(), "Failed Building Script AST");
        EXPECT_EQ(e.RootMessage(), "Invalid literal 10L");
    }
    // The parentheses balance, so it is the depth of nesting that is refused. This fails while
    // parsing, before any AST is built, hence the different message.
    std::string deep(200, '(');
    try {
        Script(deep + "1" + std::string(200, ')'), Script::Expression);
        FAIL();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Message(), "Failed Parsing script");
    }
}

TEST_F(ScriptTest, LastMinuteFailsAtEveryRunNotAtCreation) {
    // With LastMinute the constructor keeps the text and compiles nothing, so the unknown type
    // shows up only in Run. The loop checks that a second run reports the same failure again.
    Script s("Nope x;", Script::LastMinute);
    EXPECT_TRUE(s.SourceCode().has_value());
    for (int i = 0; i < 2; ++i) {
        try {
            s.Run(context.get());
            FAIL();
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Message(), "Failed Building Script AST");
            EXPECT_EQ(e.RootMessage(), "Failed parsing Namespace or Type Nope");
        }
    }
}

TEST_F(ScriptTest, UsingTableKeysByTheLastPart) {
    // The entry is stored under "Gizmo" only. A lookup compares the whole name given, so "B.Gizmo"
    // finds nothing and comes back unchanged, as any unknown name does.
    ScriptContext::AddUsing("A.B.Gizmo");
    EXPECT_EQ(ScriptContext::ResolveUsing("Gizmo"), "A.B.Gizmo");
    EXPECT_EQ(ScriptContext::ResolveUsing("B.Gizmo"), "B.Gizmo");
    EXPECT_EQ(ScriptContext::ResolveUsing("Nothing"), "Nothing");
}

TEST_F(ScriptTest, DefaultUsingsAreTheFourteenInOrder) {
    const auto& usings = ScriptContext::DefaultUsings();
    ASSERT_EQ(usings.size(), 14u);
    EXPECT_EQ(usings.front(), "System.Collections.Generic.List");
    EXPECT_EQ(usings[5], "VeskScript.ScriptEvent");
    EXPECT_EQ(usings[7], "Engine.GameObject");
    EXPECT_EQ(usings.back(), "Engine.Mathf");
    EXPECT_EQ(ScriptContext::ResolveUsing("Vector3"), "Engine.Vector3");
    // The short name Object means System.Object to scripts, not the engine's own Object class.
    EXPECT_EQ(ScriptContext::ResolveUsing("Object"), "System.Object");
}

TEST_F(ScriptTest, DumpShowsRulesWithSeveralChildren) {
    auto source = VeskScript::ScriptSource::Parse("x = 1;");
    std::ostringstream plain, verbose;
    // The empty script only supplies the flags; the tree comes from the source parsed above.
    // Children are indented four spaces below their rule.
    Script("", 0).DumpAST(source.Tree(), plain, 0, *source.Parser());
    // The statement list has one child, so only the statement with two is named.
    EXPECT_EQ(plain.str(), "simple_embedded_statement\n    assignment\n        x\n        =\n        1\n    ;\n");
    // Verbose also names the rules with a single child, which the plain dump passes through
    // silently.
    Script("", Script::Verbose).DumpAST(source.Tree(), verbose, 0, *source.Parser());
    EXPECT_NE(verbose.str().find("primary_expression_start"), std::string::npos);
}

}  // namespace
}  // namespace pf::test
