// The standard conversions: exact results, range checks, rounding and the failure texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/reflect/Convert.h"
#include "engine/reflect/Decimal.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueTraits.h"

using namespace engine;

namespace {

// "System.Int32 2", or the failure's text.
std::string Change(const Value& v, const TypeInfo* target) {
    // A ReflectError becomes text so that failures can stand in the same table as results.
    // Exceptions of other types are not caught here and fail the test.
    try {
        Value r = Convert::ChangeType(v, target);
        // A None result has no type to name, so it must be tested before Type() is used.
        return r.IsNone() ? "null" : r.Type()->FullName() + " " + Convert::ToText(r);
    } catch (const ReflectError& e) {
        return e.what();
    }
}

const TypeInfo* T(ValueKind k) { return TypeRegistry::Primitive(k); }

// Each row gives a value, the type to convert it to, and either the resulting type and text or the
// failure's message. A row thus fixes which error is raised, not just that one is: "99999999999"
// is well-formed and fails an Int32 by range, while "4x" and "4.5" fail by format.
TEST(Convert, ChangeTypeTable) {
    struct Case {
        Value value;
        const TypeInfo* target;
        std::string expected;
    };
    // Doubles going to integers round halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
    // -2.5 gives -2. The literal 9.2233720368547758e18 is exactly 2^63 as a double, one more than
    // the largest Int64. That maximum itself rounds to 2^63 when made a double, so a range check
    // written as "greater than the maximum" would let this row through. Too large a double for a
    // Single is no error but becomes Infinity.
    const Case cases[] = {
        {Value::Int64(300), T(ValueKind::Byte), "Value was either too large or too small for an unsigned byte."},
        {Value::Int64(255), T(ValueKind::Byte), "System.Byte 255"},
        {Value::Int64(-1), T(ValueKind::UInt32), "Value was either too large or too small for a UInt32."},
        {Value::Double(2.5), T(ValueKind::Int32), "System.Int32 2"},
        {Value::Double(3.5), T(ValueKind::Int32), "System.Int32 4"},
        {Value::Double(-2.5), T(ValueKind::Int32), "System.Int32 -2"},
        {Value::Double(std::nan("")), T(ValueKind::Int32), "Value was either too large or too small for an Int32."},
        {Value::Double(1e300), T(ValueKind::Int64), "Value was either too large or too small for an Int64."},
        {Value::Double(9.2233720368547758e18), T(ValueKind::Int64), "Value was either too large or too small for an Int64."},
        {Value::UInt64(std::numeric_limits<std::uint64_t>::max()), T(ValueKind::Int64),
         "Value was either too large or too small for an Int64."},
        {Value::String(" 42 "), T(ValueKind::Int32), "System.Int32 42"},
        {Value::String("-7"), T(ValueKind::Int16), "System.Int16 -7"},
        {Value::String("4x"), T(ValueKind::Int32), "Input string was not in a correct format."},
        {Value::String("4.5"), T(ValueKind::Int32), "Input string was not in a correct format."},
        {Value::String("99999999999"), T(ValueKind::Int32), "Value was either too large or too small for an Int32."},
        {Value::String(" TRUE "), T(ValueKind::Bool), "System.Boolean True"},
        {Value::String("yes"), T(ValueKind::Bool), "String 'yes' was not recognized as a valid Boolean."},
        {Value::String("1,000.5"), T(ValueKind::Double), "System.Double 1000.5"},
        {Value::String("1e3"), T(ValueKind::Double), "System.Double 1000"},
        {Value::String("x"), T(ValueKind::Char), "System.Char x"},
        {Value::String("xy"), T(ValueKind::Char), "String must be exactly one character long."},
        {Value::Char(u'A'), T(ValueKind::Int32), "System.Int32 65"},
        {Value::Int32(66), T(ValueKind::Char), "System.Char B"},
        {Value::Char(u'A'), T(ValueKind::Bool), "Invalid cast from 'System.Char' to 'System.Boolean'."},
        {Value::Char(u'A'), T(ValueKind::Double), "Invalid cast from 'System.Char' to 'System.Double'."},
        {Value::Bool(true), T(ValueKind::Int32), "System.Int32 1"},
        {Value::Int32(0), T(ValueKind::Bool), "System.Boolean False"},
        {Value::Double(0.5), T(ValueKind::Bool), "System.Boolean True"},
        {Value::Int64(5), TypeRegistry::StringType(), "System.String 5"},
        {Value::Int64(5), TypeRegistry::DecimalType(), "System.Decimal 5"},
        {Value::Double(0.1), TypeRegistry::DecimalType(), "System.Decimal 0.1"},
        {Value::String("1.50"), TypeRegistry::DecimalType(), "System.Decimal 1.50"},
        {Value::Single(0.1f), T(ValueKind::Double), "System.Double 0.10000000149011612"},
        {Value::Double(1e40), T(ValueKind::Single), "System.Single Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(Change(c.value, c.target), c.expected) << Convert::ToText(c.value);
}

TEST(Convert, NoneConvertsToNothingButFailsForValueTypes) {
    EXPECT_EQ(Change(Value(), TypeRegistry::StringType()), "null");
    EXPECT_EQ(Change(Value(), T(ValueKind::Int32)), "Null object cannot be converted to a value type.");
    EXPECT_FALSE(Convert::ToBoolean(Value()));
    EXPECT_EQ(Convert::ToInt64(Value()), 0);
    EXPECT_EQ(Convert::ToDouble(Value()), 0.0);
}

TEST(Convert, DefaultTextOfNumbers) {
    struct Case {
        Value value;
        const char* text;
    };
    // The rows sit on both sides of the switch to exponent form. A Double of 15 whole digits is
    // written out and 1e15 is not; 0.0001 is written out and 0.00001 is not; a Single already
    // switches at 1e7. Exponents carry a sign and at least two digits, and negative zero keeps its
    // minus.
    const Case cases[] = {
        {Value::Double(2.5), "2.5"},          {Value::Double(1e20), "1E+20"},      {Value::Double(1e15), "1E+15"},
        {Value::Double(123456789012345.0), "123456789012345"},                     {Value::Double(0.0001), "0.0001"},
        {Value::Double(0.00001), "1E-05"},    {Value::Double(-0.0), "-0"},         {Value::Double(1.0 / 3), "0.3333333333333333"},
        {Value::Double(INFINITY), "Infinity"}, {Value::Double(std::nan("")), "NaN"}, {Value::Single(0.1f), "0.1"},
        {Value::Single(1e7f), "1E+07"},       {Value::Bool(true), "True"},         {Value::Int64(-5), "-5"},
        {Value::UInt64(18446744073709551615ull), "18446744073709551615"},
    };
    for (const auto& c : cases) EXPECT_EQ(Convert::ToText(c.value), c.text);
}

TEST(Convert, TextIsUtf8AndCharactersAreUtf16Units) {
    std::string text = "a\xC3\xA9\xF0\x9F\x98\x80";  // a, e acute, an emoji outside the first plane
    std::u16string units = Convert::ToUtf16(text);
    // Seven bytes of UTF-8 become four units: one for the a, one for the accented letter and two
    // for the emoji, whose first half is 0xD83D. The size must hold before the units are indexed.
    ASSERT_EQ(units.size(), 4u);
    EXPECT_EQ(units[1], u'\u00E9');
    EXPECT_EQ(units[2], 0xD83D);
    EXPECT_EQ(Convert::ToUtf8(units), text);
    // A lone half of a pair has no UTF-8 form: it becomes the replacement character.
    EXPECT_EQ(Convert::ToText(Value::Char(0xD83D)), "\xEF\xBF\xBD");
}

// Parse gives an empty result for malformed text, and it is dereferenced here unchecked, so the
// operands in the table must be well-formed numbers. An operator other than the five listed
// compares the two and gives the result as a number; the table uses 'c' for this.
std::string DecimalOp(const char* a, char op, const char* b) {
    try {
        Decimal x = *Decimal::Parse(a), y = *Decimal::Parse(b);
        switch (op) {
            case '+': return Decimal::Add(x, y).ToString();
            case '-': return Decimal::Subtract(x, y).ToString();
            case '*': return Decimal::Multiply(x, y).ToString();
            case '/': return Decimal::Divide(x, y).ToString();
            case '%': return Decimal::Remainder(x, y).ToString();
            default: return std::to_string(Decimal::Compare(x, y));
        }
    } catch (const ReflectError& e) {
        return e.what();
    }
}

TEST(Decimal, ArithmeticTable) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // Trailing zeros count as part of a Decimal: 1.50 + 1 is 2.50 and 1.00 / 1 stays 1.00.
    // Quotients that do not end are rounded at 28 decimals, hence the final 7 in 2 / 3. A
    // remainder takes the sign of the left operand. The 29-digit number is the largest Decimal,
    // 2^96 - 1, so adding 1 overflows; half of it ends in 167.5, which no longer fits with its
    // decimal and rounds to the even 168.
    const Case cases[] = {
        {"1.1", '+', "2.2", "3.3"},
        {"1.50", '+', "1", "2.50"},
        {"0.1", '*', "0.2", "0.02"},
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"10", '/', "4", "2.5"},
        {"1.00", '/', "1", "1.00"},
        {"-7", '%', "3", "-1"},
        {"7.5", '%', "2", "1.5"},
        {"5", '-', "7.25", "-2.25"},
        {"79228162514264337593543950335", '+', "1", "Value was either too large or too small for a Decimal."},
        {"79228162514264337593543950335", '*', "0.5", "39614081257132168796771975168"},
        {"1", '/', "0", "Attempted to divide by zero."},
        {"1.0", 'c', "1", "0"},
        {"-2", 'c', "1", "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecimalOp(c.a, c.op, c.b), c.expected) << c.a << c.op << c.b;
}

TEST(Decimal, ConversionsRoundHalfToEven) {
    std::int64_t v = 0;
    ASSERT_TRUE(Decimal::Parse("2.5")->ToInt64(v));
    EXPECT_EQ(v, 2);
    ASSERT_TRUE(Decimal::Parse("-3.5")->ToInt64(v));
    EXPECT_EQ(v, -4);
    // Parse fails in two ways: a well-formed number out of range throws, as here, while malformed
    // text such as "1.2.3" below gives an empty result.
    EXPECT_THROW(Decimal::Parse("1e30"), ReflectError);
    EXPECT_THROW(Decimal::FromDouble(1e30), ReflectError);
    // The input is 0.51 of the smallest step, 10^-28. Being over half, it rounds up to one step
    // and not down to zero.
    EXPECT_EQ(Decimal::Parse("0.000000000000000000000000000051")->ToString(), "0.0000000000000000000000000001");
    EXPECT_FALSE(Decimal::Parse("1.2.3"));
    // -12.75 has an exact binary form, so the way to a double loses nothing.
    EXPECT_DOUBLE_EQ(Decimal::Parse("-12.75")->ToDouble(), -12.75);
}

}  // namespace
