// Evaluation of statements and expressions: loops, switch, names, operators, casts, functions
// and lambdas, and the error lines a failure logs.
#include "engine/scene/GameObject.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

// Runs short scripts and compares what they leave behind: the value of a variable, the result of
// an expression or the message of a failure. The tables go through CheckAll, where the middle
// entry names the variable to read after the run, or is null to take the expression's own result.
// The tests on failures open a log capture before the script runs and then read its entries in
// order, innermost node first. The last test instead keeps one context across several calls, since
// a variable declared by Run must still be there for the next Eval.
class EvaluationTest : public ScriptTestBase {
protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        // One row of the Statements table repeats this using inside its script, so naming the same
        // type twice has to be harmless.
        VeskScript::ScriptContext::AddUsing("Test.TestEnum");
    }
};

// Switch sections fall through until a break: switch (2) enters at case 2 and runs on into
// default, giving "twodefault". When nothing matches, control enters at default wherever it
// stands, so 9 gives "d" and then drops into case 1, which breaks with "d1".
TEST_F(EvaluationTest, Statements) {
    // A plain assignment to an undeclared name fails on the write, but += reads first and so
    // reports an invalid identifier. A qualified name works as a declared type, not as the start
    // of an expression, hence the failure on Test.TestEnum.A. Assigning a struct copies it, so
    // changing t leaves s at zero, and a var may later hold a value of another type.
    const Case cases[] = {
        {"int x = 0; while (true) { x++; if (x > 3) break; }", "x", "System.Int32 4"},
        {"long x = 0; for (int i = 0; i < 3; i++) { if (i == 1) continue; x += i; }", "x", "System.Int64 2"},
        {"int bodies = 0; for (;;) { bodies++; if (bodies == 5) break; }", "bodies", "System.Int32 5"},
        {"int n = 0; do { n++; } while (n < 3);", "n", "System.Int32 3"},
        {"int n = 5; do { n++; } while (false);", "n", "System.Int32 6"},
        {"string s = \"\"; switch (2) { case 1: s += \"one\"; case 2: s += \"two\"; default: s += \"default\"; }", "s",
         "System.String twodefault"},
        {"string s = \"\"; switch (9) { default: s += \"d\"; case 1: s += \"1\"; break; case 2: s += \"2\"; }", "s",
         "System.String d1"},
        {"string s = \"\"; switch (1) { case 1: s += \"1\"; break; default: s += \"d\"; }", "s", "System.String 1"},
        {"string s = \"\"; switch (\"b\") { case \"a\": case \"b\": s = \"ab\"; break; }", "s", "System.String ab"},
        {"long sum = 0; foreach (var v in new List<int> { 1, 2, 3 }) { if (v == 2) continue; sum += v; }", "sum",
         "System.Int64 4"},
        {"int found = 0; foreach (int v in new int[] { 4, 5, 6 }) { found = v; if (v == 5) break; }", "found",
         "System.Int32 5"},
        {"int x; foreach (int v in null) { }", "x", "Object reference not set to an instance of an object."},
        {"int x; foreach (int v in 5) { }", "x", "Unable to cast object of type 'System.Int64' to type 'System.Collections.IEnumerable'."},
        {"int a = 1, b; b = a + 1;", "b", "System.Int32 2"},
        {"x = 2;", "x", "Cannot set x"},
        {"x += 2;", "x", "Invalid identifier x"},
        {"int y = 1; y %= 2;", "y", "Unhandled operator %="},
        {"var v = 5; v = \"text\";", "v", "System.String text"},
        {"int i = 1; int old = i++;", "old", "System.Int32 1"},
        {"int i = 1; i++;", "i", "System.Int32 2"},
        {"int i = 1; int now = ++i;", "now", "System.Int32 2"},
        {"byte b = 250; b += 10;", "b", "Value was either too large or too small for an unsigned byte."},
        {"using Test.TestEnum; TestEnum e = TestEnum.A; e = e + 1;", "e", "Test.TestEnum B"},
        {"Test.TestEnum e = Test.TestEnum.A;", "e", "Invalid identifier Test"},
        {"Test.TestStruct s; s.a = 3;", "s", "Test.TestStruct (3, 0, A)"},
        {"Test.TestStruct s; Test.TestStruct t = s; t.a = 3;", "s", "Test.TestStruct (0, 0, A)"},
    };
    CheckAll(cases);
}

TEST_F(EvaluationTest, Expressions) {
    // The is operator asks whether a value fits, not for its exact type: the Int64 5 passes as int
    // and double but not as byte, and null passes as string but not as a struct. Casts to int
    // round halves to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    const Case cases[] = {
        {"$unset + 1", nullptr, "Unhandled null operation"},
        {"(5 as string)", nullptr, "null"},
        {"(5 is int)", nullptr, "System.Boolean True"},
        {"(5 is double)", nullptr, "System.Boolean True"},
        {"(5 is byte)", nullptr, "System.Boolean False"},
        {"(5 is char)", nullptr, "System.Boolean False"},
        {"(\"a\" is string)", nullptr, "System.Boolean True"},
        {"(null is string)", nullptr, "System.Boolean True"},
        {"(null is Test.TestStruct)", nullptr, "System.Boolean False"},
        {"(5 as long)", nullptr, "System.Int64 5"},
        {"-(2.5)", nullptr, "System.Double -2.5"},
        {"-3", nullptr, "System.Int64 -3"},
        {"~5", nullptr, "System.Int64 -6"},
        {"!false", nullptr, "System.Boolean True"},
        {"+3", nullptr, "Unknown unary operator +"},
        {"true ? 1 : 2", nullptr, "System.Int64 1"},
        {"false ? undefinedName : 2", nullptr, "System.Int64 2"},
        {"false && undefinedName", nullptr, "System.Boolean False"},
        {"true || undefinedName", nullptr, "System.Boolean True"},
        {"1 && true", nullptr, "System.Boolean True"},
        {"\"yes\" && true", nullptr, "String 'yes' was not recognized as a valid Boolean."},
        {"null ?? 4", nullptr, "System.Int64 4"},
        {"3 ?? undefinedName", nullptr, "System.Int64 3"},
        {"undefinedName", nullptr, "Invalid identifier undefinedName"},
        {"(int)2.5", nullptr, "System.Int32 2"},
        {"(int)3.5", nullptr, "System.Int32 4"},
        {"(string)5", nullptr, "System.String 5"},
        {"(bool)0", nullptr, "System.Boolean False"},
        {"(Test.TestEnum)2", nullptr, "Test.TestEnum B"},
        {"(int)TestEnum.B", nullptr, "System.Int32 2"},
        {"(Test.TestEnum)\"B\"", nullptr, "Invalid cast from 'System.String' to 'Test.TestEnum'."},
        {"(Test.TestStruct)5", nullptr, "Cannot convert System.Int64 to Test.TestStruct"},
        {"typeof(int)", nullptr, "System.Type System.Int32"},
        {"typeof(void)", nullptr, "null"},
        {"typeof(List<>)", nullptr, "System.Type System.Collections.Generic.List`1"},
    };
    CheckAll(cases);
}

// The arithmetic is done in Int64 or Double and the result is then converted back to the
// variable's declared type, and that store is where the range is checked. For an int, 2147483647 +
// 1 is a valid Int64 but fails on the way back, whereas a long has nothing to narrow and wraps. A
// var or object variable takes the result's type, so a boxed byte 5 plus 1 becomes an Int64.
TEST_F(EvaluationTest, ArithmeticOnVariablesKeepsTheirTypesAndRanges) {
    // In the row that adds 0.5, i runs 0, 0.5, 1.5, 2, 3, so the body runs twice. The byte loop
    // can never reach 300: stepping past 255 fails before the condition is tested again.
    const Case cases[] = {
        {"int x = 2147483646; x += 1;", "x", "System.Int32 2147483647"},
        {"int x = 2147483647; x += 1;", "x", "Value was either too large or too small for an Int32."},
        {"int x = 2147483647; x++;", "x", "Value was either too large or too small for an Int32."},
        {"uint u = 0; u--;", "u", "Value was either too large or too small for a UInt32."},
        {"char c = 'a'; c++;", "c", "System.Char b"},
        {"short s = 7; s *= 3;", "s", "System.Int16 21"},
        {"long big = 9223372036854775807; big++;", "big", "System.Int64 -9223372036854775808"},
        {"var v = 5; v += 2;", "v", "System.Int64 7"},
        {"object o = (byte)5; o += 1;", "o", "System.Int64 6"},
        {"double d = 1; d += 2;", "d", "System.Double 3"},
        {"int x = 5; x += 2.4;", "x", "System.Int32 7"},
        {"int x = 6; x /= 4;", "x", "System.Int32 1"},
        // A counted loop whose variable changes kind falls back to the general way.
        {"var n = 0; for (var i = 0; i < 3; i++) { i = i + 0.5; n++; }", "n", "System.Int64 2"},
        {"int n = 0; for (int i = 0; i < 3; i++) { string i = \"x\"; n++; }", "n", "Unhandled string operator"},
        {"int n = 0; for (byte b = 250; b < 300; b++) n++;", "n", "Value was either too large or too small for an unsigned byte."},
        {"int n = 0; for (int i = 10; i > 0; i--) n += i;", "n", "System.Int32 55"},
    };
    CheckAll(cases);
}

// A default may use an earlier parameter, so g(1) gives b = 1 + 1. Surplus arguments are ignored
// but a missing one without a default is an error. A function body reads and writes the variables
// around it, which is how two calls of bump leave count at 2, and it can call itself by name.
TEST_F(EvaluationTest, FunctionsAndLambdas) {
    const Case cases[] = {
        {"void f() { } var r = f();", "r", "null"},
        {"int g(int a, int b = a + 1) { return b; } int r = g(1);", "r", "System.Int32 2"},
        {"int g(int a, int b = a + 1) { return b; } int r = g(1, 5, 9);", "r", "System.Int32 5"},
        {"int g(int a) { return a; } int r = g();", "r", "Missing argument a of System.Int32 function(System.Int32 a)"},
        {"int twice(int x) => x * 2; int r = twice(21);", "r", "System.Int32 42"},
        {"function f = (int x) => x * 2; var r = f(4);", "r", "System.Int64 8"},
        {"var f = x => x + 1; var r = f(\"a\");", "r", "System.String a1"},
        {"var f = () => 7; var r = f();", "r", "System.Int64 7"},
        {"int fact(int n) { if (n <= 1) return 1; return n * fact(n - 1); } int r = fact(10);", "r",
         "System.Int32 3628800"},
        {"int count = 0; void bump() { count++; } bump(); bump();", "count", "System.Int32 2"},
        {"string d = (int a, string b) => a + b;", "d", "System.String void function(System.Int32 a, System.String b)"},
        {"int d = 5; var r = d();", "r", "Unresolved Method on 5 with parametters ()"},
        {"var r = nothing();", "r", "Invalid identifier nothing"},
    };
    CheckAll(cases);
}

// The member access is evaluated as part of the call, so its node fails and logs first, and the
// call node adds its own line as the error passes outwards.
TEST_F(EvaluationTest, AFailureLogsEveryNodeItPassesInnermostFirst) {
    engine::ScopedLogCapture log;
    EXPECT_EQ(Failure("int i = 1; i.Nope();"), "Invalid Member Nope on System.Int32");
    auto lines = log.Sink().Entries();
    // Must be an ASSERT: the lines below index the entries and would read past the end of a
    // shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].line, "Script error at line 1 Evaluating MemberAccessNode : Nope");
    EXPECT_EQ(lines[1].line, "Script error at line 1 Evaluating MethodCallNode : Unresolved Method Params(0)");
    EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
}

TEST_F(EvaluationTest, AFailureInsideAFunctionNamesEachLineOutwards) {
    engine::ScopedLogCapture log;
    std::string top = TopFailure("int f(int a) {\n  return a / 0;\n}\nint r = f(1);");
    // The outermost message names the function that failed, not the division. Its signature shows
    // the declared Int32, while the argument list shows Int64, the type the literal 1 had when
    // passed.
    EXPECT_EQ(top, "Script function call failed System.Int32 function(System.Int32 a) with parametters (System.Int64)");
    auto lines = log.Sink().Entries();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].line, "Script error at line 2 Evaluating BinaryOperatorNode : Operator: /");
    EXPECT_EQ(lines[1].line, "Script error at line 2 Evaluating ReturnNode");
    // Only the two innermost lines and the last are tied to a position; the call's own line is
    // merely required to be present, so extra nodes in between do not break the test.
    EXPECT_EQ(lines.back().line, "Script error at line 4 Evaluating LocalVariableDefinition");
    EXPECT_TRUE(log.Contains("Script error at line 4 Evaluating MethodCallNode : Unresolved Method Params(1)"));
}

TEST_F(EvaluationTest, ANameIsLookedUpAsVariableThenTypeThenSceneObject) {
    engine::GameObject::Create("Pond");
    EXPECT_EQ(Show(Eval("Pond")), "Engine.GameObject Pond (Engine.GameObject)");
    // The variable outlives this run and hides the scene object of the same name, so the same
    // expression now gives the text.
    Run("string Pond = \"variable\";");
    EXPECT_EQ(Show(Eval("Pond")), "System.String variable");
    EXPECT_EQ(Show(Eval("Math")), "System.Type System.Math");
}

}  // namespace
}  // namespace pf::test
