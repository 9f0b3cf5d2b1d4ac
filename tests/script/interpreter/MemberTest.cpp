// Member access, calls, indexers and object creation on the registered fixture types.
#include "engine/reflect/ValueTraits.h"
#include "engine/scene/GameObject.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

// Drives scripts against registered host types: members, constructors, overloads, indexers and
// collections, and an object shared with the test itself. Table rows run through CheckAll, which
// compares the named variable or the failure message with the expected text. The other tests use
// Run to build up variables and then read them back with Var or Eval, so they depend on the
// context keeping its state between calls. SetUp adds usings for three fixture types, which lets
// the scripts name them without their namespace.
class MemberTest : public ScriptTestBase {
protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        VeskScript::ScriptContext::AddUsing("Test.TestObject");
        VeskScript::ScriptContext::AddUsing("Test.TestStruct");
        VeskScript::ScriptContext::AddUsing("Test.TestEnum");
    }
};

// A value written to a member is converted to the member's type, so 4.6 stored in an int field
// reads back as 5 and 2 stored in the enum field as B. Static methods can be reached through an
// instance, but an instance method reached through its type has no target and fails.
TEST_F(MemberTest, FieldsPropertiesAndMethods) {
    // Arguments left out are filled from defaults where the method has them, as with Defaulted(3)
    // and the two-argument Vector3, and otherwise no signature matches. Type arguments are not
    // inferred, so TypeName() without them is unresolved. A delegate held in a field has to be
    // called through Invoke; calling the member directly is refused.
    const Case cases[] = {
        {"var o = new TestObject(); o.intField = 4.6; var r = o.intField;", "r", "System.Int32 5"},
        {"var o = new TestObject(7); var r = o.intField;", "r", "System.Int32 7"},
        {"var o = new TestObject(); o.objectField = \"any\"; var r = o.objectField;", "r", "System.String any"},
        {"var o = new TestObject(); o.enumField = 2; var r = o.enumField;", "r", "Test.TestEnum B"},
        {"var r = TestObject.staticField;", "r", "System.Int32 5"},
        {"TestObject.StaticProperty = \"changed\"; var r = TestObject.StaticProperty;", "r", "System.String changed"},
        {"var r = new TestObject().Add(2, 3);", "r", "System.Int32 5"},
        {"var r = new TestObject().Virtual();", "r", "System.String derived virtual"},
        {"var r = new TestObject().BaseMethod();", "r", "System.String base method"},
        {"var r = TestObject.StaticMethod();", "r", "System.String static method"},
        {"var r = new TestObject().StaticMethod();", "r", "System.String static method"},
        {"var r = new TestObject().Defaulted(3);", "r", "System.Int32 307"},
        {"var r = new TestObject().TypeName<int>();", "r", "System.String System.Int32"},
        {"var r = new TestObject().TypeName<List<string>>();", "r",
         "System.String System.Collections.Generic.List`1[System.String]"},
        {"var r = new TestObject().TypeName();", "r",
         "Unresolved Signature Test.TestObject.TypeName (1 overloads) with parametters ()"},
        {"var r = new TestObject().Nope;", "r", "Invalid Member Nope on Test.TestObject"},
        {"var o = new TestObject(); o.Nope = 1;", "o", "Cannot set member Nope of Test.TestObject"},
        {"var r = TestObject.Add(1, 2);", "r", "Non-static method requires a target."},
        {"var r = new TestObject().Add(\"x\", 2);", "r", "Unresolved Signature Test.TestObject.Add (1 overloads) with parametters (System.String, System.Int64)"},
        {"var r = new TestObject().Add(1);", "r", "Unresolved Signature Test.TestObject.Add (1 overloads) with parametters (System.Int64)"},
        {"new TestObject().Throw();", "x", "boom"},
        {"var r = new TestObject(\"x\");", "r", "Unresolved constructor Test.TestObject(System.String)"},
        {"var r = new Vector3(1, 2);", "r", "Engine.Vector3 (1, 2, 0)"},
        {"var r = new Vector3();", "r", "Engine.Vector3 (0, 0, 0)"},
        {"var r = Vector3.Zero;", "r", "Engine.Vector3 (0, 0, 0)"},
        {"var r = Mathf.Clamp(5, 0, 3);", "r", "System.Single 3"},  // a 64-bit integer fits a float best
        {"var r = Math.Abs(-2.5);", "r", "System.Double 2.5"},
        {"var r = Math.Max(2, 7);", "r", "System.Int64 7"},
        {"var r = \"farm\".Length;", "r", "System.Int32 4"},
        {"var r = \"farm\".Substring(1, 2);", "r", "System.String ar"},
        {"var r = \"farm\"[3];", "r", "System.Char m"},
        {"var r = 42.ToString();", "r", "System.String 42"},
        {"var r = (5).Equals(5);", "r", "System.Boolean True"},
        {"var r = int.Parse(\"12\");", "r", "System.Int32 12"},
        {"var r = null.Length;", "r", "Object reference not set to an instance of an object."},
        {"var r = new TestObject().doubler.Invoke(4);", "r", "System.Int32 8"},
        {"var r = new TestObject().doubler(4);", "r",
         "Unresolved Method on System.Func`2[System.Int32,System.Int32] with parametters (System.Int64)"},
    };
    CheckAll(cases);
}

// The overload with the lowest conversion score wins, and on a tie the earlier one is kept, so the
// order of the overloads is part of the behaviour. A Double goes to the int overload as well,
// ahead of the one that takes a string.
TEST_F(MemberTest, OverloadChoiceIsByScoreThenOrder) {
    const Case cases[] = {
        {"var r = new TestObject().Pick(5);", "r", "System.String int"},  // 2 against 10
        {"var r = new TestObject().Pick(\"s\");", "r", "System.String string"},
        {"var r = new TestObject().Pick(2.5);", "r", "System.String int"},
        {"var r = new TestObject().Same(1);", "r", "System.String first"},  // equal scores: the first
    };
    CheckAll(cases);
}

// Both calls pass through the single o.Pick(v) in the body of Call, and v is declared as object,
// so the choice has to follow the type of the value at run time. Reusing the first call's choice
// would send the text to the int overload.
TEST_F(MemberTest, ACallSiteChoosesAgainForOtherArgumentTypes) {
    // The same call through one site with a number, then a text.
    Run("var o = new TestObject(); string Call(object v) { return o.Pick(v); }");
    Run("var first = Call(1); var second = Call(\"x\");");
    EXPECT_EQ(Show(Var("first")), "System.String int");
    EXPECT_EQ(Show(Var("second")), "System.String string");
}

TEST_F(MemberTest, AHostFailureIsWrappedWithItsCause) {
    engine::ScopedLogCapture log;
    try {
        Run("var o = new TestObject();\no.Throw();");
        // Reached only when the script raises nothing, which would otherwise let the test pass
        // without looking at the error.
        FAIL();
    } catch (const VeskScript::ScriptError& e) {
        // The error carries two texts: the outer one names the method and its arguments, and the
        // root one keeps the host's own words.
        EXPECT_EQ(e.Message(), "Method call failed Test.TestObject.Throw (1 overloads) with parametters ()");
        EXPECT_EQ(e.RootMessage(), "boom");
    }
    EXPECT_TRUE(log.Contains("Script error at line 2 Evaluating MethodCallNode : System.Void Throw() Params(0)"));
}

// Reading a.Add without calling it yields a value that remembers a, which is why add(10, 20) works
// with no target while TestObject.Add(1, 2) does not.
TEST_F(MemberTest, AStoredMethodGroupCallsItsOwnInstance) {
    Run("var a = new TestObject(1); var b = new TestObject(2); var add = a.Add; var other = b.intField; var r = add(10, 20);");
    EXPECT_EQ(Show(Var("r")), "System.Int32 30");
    // The stored value stands for the method's whole set of overloads, as the count in its text
    // shows; a signature is picked when it is called.
    EXPECT_EQ(Show(Eval("add")), "VeskScript.MethodDesc Test.TestObject.Add (1 overloads)");
}

// Changing a field through an indexer, as in points[1].a = 5, stores the changed struct back in
// its element. A property hands out a copy, so o.Struct.a = 5 is lost and still reads 0; the
// script has to copy the struct, change it and assign it back. A variable filled from l[0] is a
// copy too.
TEST_F(MemberTest, StructsWriteBackThroughIndexersButNotThroughProperties) {
    const Case cases[] = {
        {"TestStruct[] points = new TestStruct[2]; points[1].a = 5; var r = points[1].a;", "r", "System.Int32 5"},
        {"var o = new TestObject(); o.structs.Add(new TestStruct()); o.structs[0].b = 9; var r = o.structs[0].b;", "r",
         "System.Int32 9"},
        {"var o = new TestObject(); o.Struct.a = 5; var r = o.Struct.a;", "r", "System.Int32 0"},
        {"var o = new TestObject(); var s = o.Struct; s.a = 5; o.Struct = s; var r = o.Struct.a;", "r", "System.Int32 5"},
        {"var l = new List<TestStruct>(); l.Add(new TestStruct()); var s = l[0]; s.a = 3; var r = l[0].a;", "r",
         "System.Int32 0"},
    };
    CheckAll(cases);
}

// Reading a missing dictionary key fails, while writing one adds it. Entries are visited in the
// order they were added, so keys 2 and then 1 give "2b1a".
TEST_F(MemberTest, ArraysAndCollections) {
    // Initializer elements convert to the element type: 2.5 becomes 2 and "3" becomes 3, so their
    // sum is 5. In the dictionary row, a ends as 1 + 5 = 6 and the count is 2, giving 6 * 10 + 2 =
    // 62. An untyped new[] takes Int64 when the elements agree and Object when they are mixed.
    const Case cases[] = {
        {"int[,] grid = new int[,] { { 1, 2, 3 }, { 4, 5, 6 } }; var r = grid[1, 2];", "r", "System.Int32 6"},
        {"var grid = new int[,] { { 1, 2, 3 }, { 4, 5, 6 } }; var r = grid.GetLength(0) * 10 + grid.GetLength(1);", "r",
         "System.Int64 23"},
        {"var grid = new int[,] { { 1, 2, 3 }, { 4 } };", "grid", "An array initializer of length 3 is expected"},
        {"int[] a = new int[3]; a[0] = 2.6; var r = a[0];", "r", "System.Int32 3"},
        {"int[] a = { 1, 2 }; var r = a.Length;", "r", "System.Int32 2"},
        {"int[] a = new int[2]; var r = a[2];", "r", "Index was outside the bounds of the array."},
        {"int[][] jag = new int[3][]; var r = jag[2];", "r", "null"},
        {"var e = new int[] { }; var r = e.Length;", "r", "System.Int32 0"},
        {"var t = new int[] { 1, 2, }; var r = t.Length;", "r", "System.Int32 2"},
        {"var l = new List<int> { 1, 2.5, \"3\" }; var r = l[1] + l[2];", "r", "System.Int64 5"},
        {"var l = new List<long>(); l.Add(4); l[0] += 1; var r = l[0];", "r", "System.Int64 5"},
        {"var l = new List<int>(); var r = l[0];", "r",
         "Index was out of range. Must be non-negative and less than the size of the collection."},
        {"var d = new Dictionary<string, int>(); d[\"a\"] = 1; d[\"b\"] = 2; d[\"a\"] += 5; var r = d[\"a\"] * 10 + d.Count;", "r",
         "System.Int64 62"},
        {"var d = new Dictionary<string, int>(); var r = d[\"x\"];", "r", "The given key 'x' was not present in the dictionary."},
        {"var d = new Dictionary<string, int> { { \"a\", 1 } };", "d", "A braced list of expressions cannot be evaluated on its own"},
        {"var d = new Dictionary<int, string>(); d[2] = \"b\"; d[1] = \"a\"; string s = \"\"; foreach (var p in d) s += p.Key + p.Value;", "s",
         "System.String 2b1a"},
        {"var o = new TestObject(); o.numbers.Add(3); o.numbers.Add(4); var r = o.numbers.Count;", "r", "System.Int32 2"},
        {"var o = new TestObject(); o.arrayField[1] = 8; var r = o.arrayField[1];", "r", "System.Int32 8"},
        {"var l = new List<int> { 3 }; var r = l?[0];", "r", "System.Int32 3"},
        {"List<int> l = null; var r = l?[0];", "r", "null"},
        {"var squares = new[] { 1, 4, 9 }; var r = squares;", "r", "System.Int64[] System.Int64[]"},
        {"var mixed = new[] { 1, \"a\" }; var r = mixed;", "r", "System.Object[] System.Object[]"},
    };
    CheckAll(cases);
}

// Script and test work on one object, so changes must show in both directions without any copying
// back.
TEST_F(MemberTest, TheGamesListIsLive) {
    auto obj = std::make_shared<::Test::TestObject>();
    // Has to come before the first Run, because the script finds the object under this name in the
    // top scope.
    context->TopScope().DeclareVariable(VeskScript::Symbols::Intern("game"), engine::TypeOf<::Test::TestObject>(),
                                        engine::ValueTraits<std::shared_ptr<::Test::TestObject>>::Box(obj));
    Run("game.numbers.Add(5); game.numbers.Add(6); game.structs.Add(new TestStruct()); game.structs[0].a = 2;");
    EXPECT_EQ(obj->numbers, (std::vector<int>{5, 6}));
    // Stops the test here if the script added nothing, since the next line reads element 0.
    ASSERT_EQ(obj->structs.size(), 1u);
    EXPECT_EQ(obj->structs[0].a, 2);
    // Now the host writes and the script reads: the new value must appear although no script ran
    // in between.
    obj->intField = 11;
    EXPECT_EQ(Show(Eval("game.intField")), "System.Int32 11");
}

}  // namespace
}  // namespace pf::test
