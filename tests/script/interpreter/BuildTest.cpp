// Syntax-tree construction: the shapes the builder makes, and what it makes of the constructs
// the language settles no meaning for (each a defined node or an orderly build error).
#include "script/interpreter/FunctionNode.h"
#include "script/interpreter/MemberNodes.h"
#include "script/interpreter/Nodes.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

using namespace VeskScript;

class BuildTest : public ScriptTestBase {
protected:
    static ASTNode* Root(Script& s) { return s.Root(); }
    // Builds the script without running it and returns the innermost cause; the outer message is
    // the same for every build error and is checked here once. A script that builds gives empty
    // text, which fails the comparison with an expected message. Exceptions of other types pass
    // through to the test.
    std::string BuildFailure(const std::string& text) {
        try {
            Script s(text);
            return "";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.Message(), "Failed Building Script AST");
            return e.RootMessage();
        }
    }
};

TEST_F(BuildTest, EmptyStatementsBuildAnEmptyList) {
    Script s(";;");
    auto* list = dynamic_cast<StatementsListNode*>(Root(s));
    ASSERT_NE(list, nullptr);
    // Empty statements leave no null entries behind, so code that walks the list need not expect
    // them for this input.
    EXPECT_TRUE(list->statements.empty());
}

TEST_F(BuildTest, AnEmptyThenBranchIsNone) {
    Script s("if (a) {} else x = 1;");
    auto* list = dynamic_cast<StatementsListNode*>(Root(s));
    auto* cond = dynamic_cast<ConditionalNode*>(list->statements.at(0));
    ASSERT_NE(cond, nullptr);
    // An empty block becomes a null pointer, not an empty list, so whatever evaluates a
    // conditional has to check the branch first. The else branch, a single statement without
    // braces, is the assignment node itself.
    EXPECT_EQ(cond->thenStatement, nullptr);
    EXPECT_NE(dynamic_cast<AssignmentNode*>(cond->elseStatement), nullptr);
}

TEST_F(BuildTest, BinaryChainsAreLeftAssociative) {
    Script s("a - b - c", Script::Expression);
    auto* outer = dynamic_cast<BinaryOperatorNode*>(Root(s));
    ASSERT_NE(outer, nullptr);
    // The root is the last subtraction: c is its right operand and a - b its left one.
    EXPECT_EQ(dynamic_cast<IdentifierNode*>(outer->expressionB)->name, "c");
    auto* inner = dynamic_cast<BinaryOperatorNode*>(outer->expressionA);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(dynamic_cast<IdentifierNode*>(inner->expressionA)->name, "a");
    // Grouping from the left gives (10 - 4) - 3 = 3, while grouping from the right would give 9.
    // In the next line ^ is exclusive or, not a power: 6 ^ 3 is 5, and 5 ^ 1 is 4.
    EXPECT_EQ(Show(Eval("10 - 4 - 3")), "System.Int64 3");
    EXPECT_EQ(Show(Eval("6 ^ 3 ^ 1")), "System.Int64 4");
}

TEST_F(BuildTest, ForKeepsEveryPartInOrder) {
    Script s("for (i = 0, j = 10; i < j; i++, j--) {}");
    auto* loop = dynamic_cast<LoopNode*>(dynamic_cast<StatementsListNode*>(Root(s))->statements.at(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(dynamic_cast<StatementsListNode*>(loop->initialization)->statements.size(), 2u);
    EXPECT_EQ(dynamic_cast<StatementsListNode*>(loop->increment)->statements.size(), 2u);
    Run("int i; int j; int steps = 0; for (i = 0, j = 10; i < j; i++, j--) { steps++; }");
    // The pairs (0,10), (1,9), (2,8), (3,7) and (4,6) pass the condition and (5,5) stops the loop,
    // so the body runs 5 times. A lost increment part would change that number.
    EXPECT_EQ(Show(Var("steps")), "System.Int32 5");
    Script empty("for (;;) { break; }");
    auto* bare = dynamic_cast<LoopNode*>(dynamic_cast<StatementsListNode*>(Root(empty))->statements.at(0));
    // Parts left out are null pointers. A null condition has to count as true, or the usual
    // endless loop would not run at all.
    EXPECT_EQ(bare->initialization, nullptr);
    EXPECT_EQ(bare->condition, nullptr);
    EXPECT_EQ(bare->increment, nullptr);
}

TEST_F(BuildTest, AUsingResolvesInTheSameScriptAndLater) {
    // Types are resolved while the script is built, so the using must take effect before the
    // statement after it is built. The separate Eval then shows that it outlasts the script that
    // declared it.
    Run("using Test.TestObject; var r = TestObject.StaticMethod();");
    EXPECT_EQ(Show(Var("r")), "System.String static method");
    EXPECT_EQ(Show(Eval("TestObject.StaticMethod()")), "System.String static method");
}

TEST_F(BuildTest, TypesResolveThroughUsingsAndArity) {
    Script s("List<int> l;");
    auto* def = dynamic_cast<LocalVariableDefinition*>(dynamic_cast<StatementsListNode*>(Root(s))->statements.at(0));
    ASSERT_NE(def, nullptr);
    // The number of type arguments is part of the lookup: List with one argument finds the type
    // whose name ends in `1.
    EXPECT_EQ(def->variableType->FullName(), "System.Collections.Generic.List`1[System.Int32]");
    EXPECT_EQ(BuildFailure("Nowhere x;"), "Failed parsing Namespace or Type Nowhere");
    EXPECT_EQ(BuildFailure("Some.Where x;"), "Failed parsing Namespace or Type Some.Where");
    // The error names the part that could not be found, here the argument and not the List around
    // it.
    EXPECT_EQ(BuildFailure("List<Nowhere> x;"), "Failed parsing Namespace or Type Nowhere");
}

TEST_F(BuildTest, FunctionsKeepTheirParametersAndDefaults) {
    Script s("void f(int a, int b = a + 1) { }");
    // A function definition is a local variable whose initializer is the function node and whose
    // type is ICallable, so it can be reached like any other variable.
    auto* def = dynamic_cast<LocalVariableDefinition*>(dynamic_cast<StatementsListNode*>(Root(s))->statements.at(0));
    auto* f = dynamic_cast<FunctionNode*>(def->initializer);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->parametters.size(), 2u);
    EXPECT_EQ(f->parametters[0].defaultValue, nullptr);
    // The default is kept as a node and not as a value, since a + 1 depends on an argument that is
    // known only at the call.
    EXPECT_NE(f->parametters[1].defaultValue, nullptr);
    // As with an empty branch, an empty body is null and must be checked before use.
    EXPECT_EQ(f->statements, nullptr);
    EXPECT_EQ(def->variableType->FullName(), "VeskScript.ICallable");
}

TEST_F(BuildTest, OpenPointsEndInADefinedNodeOrABuildError) {
    // Each row gives a script, the variable to look at and the text expected for it. Where the
    // script is meant to fail when run, as with List<int>.Nope, the last column holds the error
    // message instead.
    const Case cases[] = {
        // var: a variable of the root object type, holding any value as it is.
        {"var v = 1; v = \"two\";", "v", "System.String two"},
        {"string s = \"\"; foreach (var c in \"ab\") s += c;", "s", "System.String ab"},
        {"var total = 0; foreach (function f in new List<object> { (int x) => x }) total = f(3);", "total", "System.Int32 3"},
        // a ?? b
        {"var r = null ?? \"fallback\";", "r", "System.String fallback"},
        // several labels on one section: any of them enters it
        {"int hits = 0; foreach (var n in new[] { 1, 2, 3 }) { switch (n) { case 1: case 3: hits++; break; } }", "hits",
         "System.Int32 2"},
        // x => ...: one parameter of the root object type
        {"var inc = x => x + 1; var r = inc(1.5);", "r", "System.Double 2.5"},
        // a literal followed by a member
        {"var r = 5.ToString();", "r", "System.String 5"},
        // Name<T> at the start of an expression: a generic type
        {"var r = List<int>.Nope;", "r", "Invalid Member Nope on System.Collections.Generic.List`1[System.Int32]"},
        // new[] { ... }: the items' common type
        {"var r = new[] { \"a\", \"b\" }[1];", "r", "System.String b"},
    };
    CheckAll(cases);
    // These scripts fail while they are built, before any variable exists to look at, so they are
    // checked through BuildFailure and not as rows of the table.
    EXPECT_EQ(BuildFailure("var r = F<int>();"), "Type arguments after a name that is no generic type: F<int>");
    EXPECT_EQ(BuildFailure("void a.b() { }"), "A script function is named by one identifier: a.b");
    // goto is no word of the language: a declaration of a type that does not exist.
    EXPECT_EQ(BuildFailure("goto done;"), "Failed parsing Namespace or Type goto");
    EXPECT_EQ(BuildFailure("var r = typeof(Nowhere<>);"), "Failed parsing Namespace or Type Nowhere<>");
}

TEST_F(BuildTest, EveryNodeKnowsItsLine) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("int a = 1;\n\nint b = a / 0;"), "Attempted to divide by zero.");
    EXPECT_TRUE(log.Contains("Script error at line 3 Evaluating BinaryOperatorNode"));
}

}  // namespace
}  // namespace pf::test
