// Where a name is declared and which declaration a use finds: blocks, branches, loops, switch
// sections and calls, use before and after a declaration in the same scope, scopes that live
// across loop iterations, fresh scopes per branch and per call, and what a function sees.
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

using VeskScript::Script;

class ScopeTest : public ScriptTestBase {};

TEST_F(ScopeTest, DeclarationsLandInTheScopeOfTheirStatement) {
    const Case cases[] = {
        // Blocks open no scope; branches, loops and switch sections do.
        {"{ int y = 2; } y = 3;", "y", "System.Int32 3"},
        {"int x = 1; if (true) { int x = 2; }", "x", "System.Int32 1"},
        {"int r = 0; if (false) { } else { int e = 3; r = e; }", "r", "System.Int32 3"},
        {"if (false) { } else { int e = 3; } e = 1;", "e", "Cannot set e"},
        {"int r = 0; switch (1) { case 1: int k = 4; r = k; break; }", "r", "System.Int32 4"},
        {"switch (1) { case 1: int k = 4; break; } k = 1;", "k", "Cannot set k"},
        {"foreach (int v in new int[] { 1 }) { } v = 2;", "v", "Cannot set v"},
        {"int i = 7; for (int i = 0; i < 3; i++) { } int r = i;", "r", "System.Int32 7"},
        {"if (true) { int h() { return 1; } } h();", "h", "Invalid identifier h"},
        // A "$" name is declared in the top scope wherever it is written.
        {"for (int i = 0; i < 3; i++) { int $last = i; }", "$last", "System.Int32 2"},
        {"int $x = 1; if (true) { int $x = 2; } int r = $x;", "r", "System.Int32 2"},
        {"foreach (int $it in new int[] { 3, 4 }) { }", "$it", "System.Int32 4"},
        // A declaration replaces one of the same name in its scope, type and all.
        {"int v = 1; string v = \"s\";", "v", "System.String s"},
        {"var r = 0; if (true) { int a = 1; long a = 2; r = a; }", "r", "System.Int64 2"},
        {"int n = 0; for (int i = 0; i < 5; i++) { n++; int i = 10; }", "n", "System.Int32 1"},
    };
    CheckAll(cases);
}

TEST_F(ScopeTest, AUseFindsTheInnermostDeclarationMadeSoFar) {
    const Case cases[] = {
        {"int x = 1; int seen = 0; if (true) { int x = 2; seen = x; }", "seen", "System.Int32 2"},
        // Before the inner declaration the outer variable is read and written.
        {"int x = 1; int a = 0; int b = 0; if (true) { a = x; int x = 5; b = x; a = a * 10 + b; }", "a",
         "System.Int32 15"},
        {"int x = 1; if (true) { x = 7; int x = 2; x = 3; }", "x", "System.Int32 7"},
        // A loop scope lives for the whole loop: the second pass sees the first pass's declaration.
        {"int x = 0; int seen = 0; int i = 0; while (i < 2) { seen = seen * 10 + x; int x = 5; i++; }", "seen",
         "System.Int32 5"},
        // A branch scope is new each time it is entered.
        {"int total = 0; int y = 100; for (int i = 0; i < 2; i++) { if (true) { total = total + y; int y = i; } }",
         "total", "System.Int32 200"},
        // So is each switch section: the second section sees the outer name again.
        {"string s = \"\"; string v = \"top\"; switch (1) { case 1: string v = \"one\"; s += v; case 2: s += v; }",
         "s", "System.String onetop"},
        {"int v = 9; int last = 0; foreach (int v in new int[] { 1, 2 }) { last = last * 10 + v; }", "v",
         "System.Int32 9"},
        {"int v = 9; int last = 0; foreach (int v in new int[] { 1, 2 }) { last = last * 10 + v; }", "last",
         "System.Int32 12"},
        {"long t = 0; for (int i = 0; i < 3; i++) for (int j = 0; j < i; j++) t += j * 10 + i;", "t",
         "System.Int64 15"},
        {"int n = 0; for (int i = 0, j = 10; i < j; i++, j--) n++;", "n", "System.Int32 5"},
        // A store through an outer variable converts to that variable's type.
        {"int x = 1; if (true) { x = 2.6; }", "x", "System.Int32 3"},
        // A local named like a type hides the type.
        {"string s = \"\"; if (true) { string Math = \"local\"; s = Math; }", "s", "System.String local"},
        // A struct variable keeps a copy of its own in any scope.
        {"Test.TestStruct s; if (true) { Test.TestStruct t = s; t.a = 3; }", "s", "Test.TestStruct (0, 0, A)"},
        {"Test.TestStruct s; if (true) { Test.TestStruct t = s; t.a = 3; s = t; t.a = 4; }", "s",
         "Test.TestStruct (3, 0, A)"},
    };
    CheckAll(cases);
}

TEST_F(ScopeTest, AFunctionSeesItsOwnScopeAndTheTopScopeOnly) {
    const Case cases[] = {
        {"int g() { return late; } int late = 3; int r = g();", "r", "System.Int32 3"},
        {"int x = 1; int f(int x) { return x + 1; } int r = f(10);", "r", "System.Int32 11"},
        {"int x = 1; int f(int x) { x = 5; return x; } f(10);", "x", "System.Int32 1"},
        {"int base = 100; int g(int a, int b = a + base) { return b; } int r = g(1);", "r", "System.Int32 101"},
        {"int outer() { int inner() { return 2; } return inner(); } int r = outer();", "r", "System.Int32 2"},
        {"int outer() { int inner() { return 2; } return 0; } outer(); inner();", "r", "Invalid identifier inner"},
        {"int r = 0; if (true) { int hidden = 5; function f = () => hidden; r = f(); }", "r",
         "Invalid identifier hidden"},
        {"int seen = 4; function f = () => seen * 2; var r = f();", "r", "System.Int64 8"},
        {"int outer() { int mine = 3; function f = () => mine; return f(); } int r = outer();", "r",
         "Invalid identifier mine"},
        // A function declared in a branch is a local there: it cannot find itself when it recurses.
        {"int r = 0; if (true) { int rec(int n) { return n <= 0 ? 0 : rec(n - 1); } r = rec(2); }", "r",
         "Invalid identifier rec"},
        // Every call has scopes of its own, also when it recurses.
        {"int depth(int n) { int mine = n; if (n > 0) depth(n - 1); return mine; } int r = depth(5);", "r",
         "System.Int32 5"},
        {"int f(int n) { int acc = 0; for (int i = 0; i < n; i++) { acc += f(i) + 1; } return acc; } int r = f(4);", "r",
         "System.Int32 15"},
        {"int find() { for (int i = 0; i < 10; i++) { for (int j = 0; j < 10; j++) { if (i * j == 12) return i * 100 + j; } }"
         " return -1; } int r = find();",
         "r", "System.Int32 206"},
    };
    CheckAll(cases);
}

TEST_F(ScopeTest, FlowControlStopsAtItsScope) {
    const Case cases[] = {
        // A call scope stops break and continue as well as return.
        {"int a = 0; int b = 0; void f() { a = 1; break; a = 2; } if (true) { f(); b = a; }", "b", "System.Int32 1"},
        {"int a = 0; void f() { continue; a = 5; } f(); a = a + 1;", "a", "System.Int32 1"},
        // Outside any loop and call a break ends the run, from however deep a branch.
        {"int a = 0; if (true) { if (true) { break; } a = 2; } a = 1;", "a", "System.Int32 0"},
        {"int a = 0; int r = 0; while (a < 3) { a++; if (a == 2) { if (true) { break; } } r = a; }", "r", "System.Int32 1"},
    };
    CheckAll(cases);
    // The next run starts clear.
    Run("int after = 1;");
    EXPECT_EQ(Show(Var("after")), "System.Int32 1");
}

TEST_F(ScopeTest, EachRunOfAScriptStartsWithFreshInnerScopes) {
    Run("int seen = 0; int probe = 1;");
    Script s("for (int i = 0; i < 1; i++) { seen = seen * 10 + probe; int probe = 7; }");
    s.Run(context.get());
    s.Run(context.get());
    EXPECT_EQ(Show(Var("seen")), "System.Int32 11");
    EXPECT_EQ(Show(Var("probe")), "System.Int32 1");
}

TEST_F(ScopeTest, TheSameScriptSeesEachContextsOwnTopScope) {
    Script s("int count() { return n; } int r = count();");
    Run("int n = 1;");
    s.Run(context.get());
    EXPECT_EQ(Show(Var("r")), "System.Int32 1");
    auto other = std::make_unique<VeskScript::ScriptContext>();
    Script("int n = 2;").Run(other.get());
    s.Run(other.get());
    EXPECT_EQ(Show(other->TopScope().GetVariable("r")->currentValue), "System.Int32 2");
    s.Run(context.get());
    EXPECT_EQ(Show(Var("r")), "System.Int32 1");
}

}  // namespace
}  // namespace pf::test
