// Types by name, literals, the binary operators, conversions and the fit scores.
#include "engine/reflect/ValueTraits.h"
#include "script/interpreter/TypeConversions.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

using VeskScript::TypeConversions;

// Checks the value rules of the script language: how a literal gets its type, what the binary
// operators give, how closely one type fits another and which type a name stands for. A table row
// pairs an expression with the text expected of it, either a type name followed by the value or
// the message of a failure, and a null middle entry means the expression's own result is compared.
// CheckAll runs those tables, while the last two tests mostly ask TypeConversions directly. The
// using added in SetUp lets rows write TestEnum without its namespace.
class ConversionsTest : public ScriptTestBase {
protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        VeskScript::ScriptContext::AddUsing("Test.TestEnum");
    }
};

// A whole number becomes an Int64 even with an f or m suffix, and a decimal point is what makes it
// a Double, so 1.5e3 is accepted and 1e5 is refused. Hex digits fill all 64 bits, so sixteen F
// digits read as -1, while the decimal 9223372036854775808, one past the largest Int64, is an
// error.
TEST_F(ConversionsTest, Literals) {
    const Case cases[] = {
        {"5", nullptr, "System.Int64 5"},
        {"5f", nullptr, "System.Int64 5"},
        {"5m", nullptr, "System.Int64 5"},
        {"2.5f", nullptr, "System.Double 2.5"},
        {"1.5e3", nullptr, "System.Double 1500"},
        {"0xFF", nullptr, "System.Int64 255"},
        {"0xFFFFFFFFFFFFFFFF", nullptr, "System.Int64 -1"},
        {"0x7FFFFFFFFFFFFFFF", nullptr, "System.Int64 9223372036854775807"},
        {"9223372036854775807", nullptr, "System.Int64 9223372036854775807"},
        {"9223372036854775808", nullptr, "Invalid literal 9223372036854775808"},
        {"10L", nullptr, "Invalid literal 10L"},
        {"1u", nullptr, "Invalid literal 1u"},
        {"1e5", nullptr, "Invalid literal 1e5"},
        {"'x'", nullptr, "System.Char x"},
        {"'\\n'", nullptr, "System.Char \n"},
        {"true", nullptr, "System.Boolean True"},
        {"null", nullptr, "null"},
        {"\"a\\tb\"", nullptr, "System.String a\tb"},
        {"\"\\u0041\\x42\\\"\\\\\"", nullptr, "System.String AB\"\\"},
        {"@\"c:\\dir\\\"\"file\"\"\"", nullptr, "System.String c:\\dir\\\"file\""},
        {"\"\\x4\"", nullptr, "Insufficient hex digits."},
        {"1.ToString()", nullptr, "System.String 1"},
    };
    CheckAll(cases);
    // Kept out of the table because a plain C string ends at its first zero byte; the explicit
    // length of one keeps the zero character in the expected text.
    EXPECT_EQ(Eval("\"\\0\"").AsString(), std::string(1, '\0'));
}

// Integers are computed as Int64 and wrap on overflow, so int.MaxValue + 1 simply widens while the
// largest Int64 plus one turns negative. Operand order matters: a decimal on the left keeps the
// result Decimal, on the right it gives Double, and a Vector3 can be scaled only from its right
// side.
TEST_F(ConversionsTest, Operations) {
    // Shift counts use their low six bits: 65 becomes 1, giving 2, and -1 becomes 63, which sets
    // the sign bit. Integer division by zero fails but a Double gives Infinity, and the smallest
    // Int64 divided by -1 must wrap to itself instead of trapping in the processor.
    const Case cases[] = {
        {"7 / 2", nullptr, "System.Int64 3"},
        {"7.0 / 2", nullptr, "System.Double 3.5"},
        {"-7 % 3", nullptr, "System.Int64 -1"},
        {"7 % -3", nullptr, "System.Int64 1"},
        {"7 / 0", nullptr, "Attempted to divide by zero."},
        {"7 % 0", nullptr, "Attempted to divide by zero."},
        {"7.0 / 0", nullptr, "System.Double Infinity"},
        {"-7.5 % 2", nullptr, "System.Double -1.5"},
        {"(-9223372036854775807 - 1) / -1", nullptr, "System.Int64 -9223372036854775808"},
        {"(-9223372036854775807 - 1) % -1", nullptr, "System.Int64 0"},
        {"9223372036854775807 + 1", nullptr, "System.Int64 -9223372036854775808"},
        {"0x7FFFFFFFFFFFFFFF * 2", nullptr, "System.Int64 -2"},
        {"1 << 65", nullptr, "System.Int64 2"},
        {"1 << -1", nullptr, "System.Int64 -9223372036854775808"},
        {"-8 >> 1", nullptr, "System.Int64 -4"},
        {"-1 >> 64", nullptr, "System.Int64 -1"},
        {"6 & 3 | 8 ^ 1", nullptr, "System.Int64 11"},
        {"\"a\" + 1 + 2", nullptr, "System.String a12"},
        {"1 + 2 + \"a\"", nullptr, "System.String 3a"},
        {"\"a\" == \"a\"", nullptr, "System.Boolean True"},
        {"\"a\" < \"b\"", nullptr, "Unhandled string operator"},
        {"true == true", nullptr, "System.Boolean True"},
        {"true == 1", nullptr, "System.Boolean False"},
        {"true + 1", nullptr, "Invalid + operation between System.Boolean and System.Int64"},
        {"1 == 1.0", nullptr, "System.Boolean True"},
        {"'a' + 1", nullptr, "System.Int64 98"},
        {"'a' + 1.5", nullptr, "Invalid cast from 'System.Char' to 'System.Double'."},
        {"null == null", nullptr, "System.Boolean True"},
        {"null != 1", nullptr, "System.Boolean True"},
        {"null + 1", nullptr, "Unhandled null operation"},
        {"1 < null", nullptr, "Unhandled null operation"},
        {"TestEnum.A + 1", nullptr, "System.Int64 2"},
        {"TestEnum.B == TestEnum.B", nullptr, "System.Boolean True"},
        {"(uint)4000000000 + 1", nullptr, "System.Int64 4000000001"},
        {"ulong.MaxValue + 1", nullptr, "Value was either too large or too small for an Int64."},
        {"int.MaxValue + 1", nullptr, "System.Int64 2147483648"},
        {"(decimal)1 + 2", nullptr, "System.Decimal 3"},
        {"2 + (decimal)1", nullptr, "System.Double 3"},
        {"(decimal)1 / 3", nullptr, "System.Decimal 0.3333333333333333333333333333"},
        {"new Vector3(1, 2, 3) * 2", nullptr, "Engine.Vector3 (2, 4, 6)"},
        {"3 * new Vector3(1, 2, 3)", nullptr, "Invalid * operation between System.Int64 and Engine.Vector3"},
        {"-new Vector3(1, 2, 3)", nullptr, "Invalid - operation between System.Int32 and Engine.Vector3"},
        {"new Vector3(1, 2, 3) == new Vector3(1, 2, 3)", nullptr, "System.Boolean True"},
        {"new Vector3(1, 2, 3) < new Vector3(1, 2, 3)", nullptr,
         "Invalid operator < between Engine.Vector3 and Engine.Vector3"},
        {"new Test.TestStruct() == new Test.TestStruct()", nullptr, "System.Boolean True"},
        {"new Test.TestObject() == new Test.TestObject()", nullptr, "System.Boolean False"},
    };
    CheckAll(cases);
}

// Unassigned struct variables start with zeroed fields, so one differing field is enough for
// False: b.a is 1 while a.a is still 0. Objects of a class differ from this, as two new TestObject
// values compare unequal.
TEST_F(ConversionsTest, StructFieldsDecideEqualityWithoutAnOperator) {
    const Case cases[] = {
        {"Test.TestStruct a; Test.TestStruct b; b.a = 1; bool same = a == b;", "same", "System.Boolean False"},
        {"Test.TestStruct a; Test.TestStruct b; a.b = 2; b.b = 2; bool same = a == b;", "same", "System.Boolean True"},
    };
    CheckAll(cases);
}

// A lower score is a closer fit, with 0 for an exact one; MemberTest relies on this order when it
// picks overloads. Scores do not speak for explicit casts: enum to Int32 is Impossible here, yet
// (int)TestEnum.B works in EvaluationTest.
TEST_F(ConversionsTest, ConversionScores) {
    using engine::TypeRegistry;
    using engine::ValueKind;
    auto P = [](ValueKind k) { return TypeRegistry::Primitive(k); };
    struct Row {
        // Source type; a null pointer stands for the script's null, which fits classes and
        // nullables at 0 but neither Int32 nor ICallable.
        const engine::TypeInfo* a;
        const engine::TypeInfo* b;
        std::int32_t score;
    };
    const engine::TypeInfo* i32 = P(ValueKind::Int32);
    const Row rows[] = {
        {P(ValueKind::Int64), P(ValueKind::Int64), 0},
        {P(ValueKind::Int64), i32, 2},
        {P(ValueKind::Int64), P(ValueKind::Double), 2},
        {P(ValueKind::Int64), P(ValueKind::Single), 1},
        {P(ValueKind::Int64), P(ValueKind::Byte), 7},
        {P(ValueKind::Int64), P(ValueKind::UInt32), 3},
        {P(ValueKind::Char), i32, 6},
        {P(ValueKind::Int64), TypeRegistry::StringType(), 10},
        {P(ValueKind::Int64), TypeRegistry::ObjectType(), 1},
        {P(ValueKind::Int64), P(ValueKind::Bool), TypeConversions::Impossible},
        {P(ValueKind::Int64), engine::TypeOf<::Test::TestEnum>(), TypeConversions::Impossible},
        {engine::TypeOf<::Test::TestEnum>(), i32, TypeConversions::Impossible},
        {nullptr, engine::TypeOf<::Test::TestObject>(), 0},
        {nullptr, TypeRegistry::MakeNullable(i32), 0},
        {nullptr, engine::TypeOf<VeskScript::ICallable>(), TypeConversions::Impossible},
        {nullptr, i32, TypeConversions::Impossible},
        {engine::TypeOf<::Test::TestObject>(), engine::TypeOf<::Test::TestObjectBase>(), 1},
    };
    // The source may be null and is guarded in the message, but the target is dereferenced
    // unchecked, so a new row must name one.
    for (const Row& r : rows)
        EXPECT_EQ(TypeConversions::ConversionScore(r.a, r.b), r.score)
            << (r.a ? r.a->FullName() : "null") << " -> " << r.b->FullName();
}

TEST_F(ConversionsTest, TypesByKeywordAndByName) {
    EXPECT_EQ(TypeConversions::ResolveType("ushort")->FullName(), "System.UInt16");
    EXPECT_EQ(TypeConversions::ResolveType("object")->FullName(), "System.Object");
    EXPECT_EQ(TypeConversions::ResolveType("Vector2")->FullName(), "Engine.Vector2");
    // Here null is the expected answer and not an error: var and dynamic fix no type.
    EXPECT_EQ(TypeConversions::ResolveType("var"), nullptr);
    EXPECT_EQ(TypeConversions::ResolveType("dynamic"), nullptr);
    EXPECT_EQ(TypeConversions::MakeArrayType(engine::TypeOf<::Test::TestObject>(), 2)->FullName(), "Test.TestObject[,]");
    // The script form reads outside in, an array of two-dimensional arrays, whereas the full name
    // starts from the element type, so the brackets appear in the opposite order.
    EXPECT_EQ(Show(Eval("typeof(int[][,])")), "System.Type System.Int32[,][]");
}

}  // namespace
}  // namespace pf::test
