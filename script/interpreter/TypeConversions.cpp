/*
 * Holds the rules by which script values are computed with, converted, compared and matched to
 * native methods. GeneralOperation picks integer, real, text or declared-operator arithmetic from
 * the kinds of its two operands. Overload choice rests on ConversionScore, where a lower number is
 * a better fit: ParamsCompatibilityScore adds the scores of the arguments, and the resolvers for
 * methods, constructors and indexers keep the lowest sum. Method groups and casts are cached for
 * the process and dropped when the type registry's generation changes.
 */
#include "script/interpreter/TypeConversions.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "engine/reflect/Collections.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Decimal.h"
#include "engine/reflect/ReflectError.h"
#include "engine/reflect/RunBudget.h"
#include "script/interpreter/ScriptContext.h"
#include "script/interpreter/ScriptError.h"

namespace VeskScript {

using engine::Convert;
using engine::TypeInfo;
using engine::TypeRegistry;
using engine::Value;
using engine::ValueKind;

namespace {

struct OperatorName {
    std::string_view symbol;
    Op op;
    const char* method;
};

// A symbol with Op::Unknown has a method name but no built-in binary operation, so OperatorOf
// answers the same for "++" as for a symbol missing from the table.
constexpr OperatorName kOperators[] = {
    {"++", Op::Unknown, "op_Increment"},  {"--", Op::Unknown, "op_Decrement"},   {"!", Op::Unknown, "op_LogicalNot"},
    {"+", Op::Add, "op_Addition"},        {"-", Op::Sub, "op_Subtraction"},      {"*", Op::Mul, "op_Multiply"},
    {"/", Op::Div, "op_Division"},        {"&", Op::And, "op_BitwiseAnd"},       {"|", Op::Or, "op_BitwiseOr"},
    {"^", Op::Xor, "op_ExclusiveOr"},     {"==", Op::Eq, "op_Equality"},         {"!=", Op::Ne, "op_Inequality"},
    {"<", Op::Lt, "op_LessThan"},         {">", Op::Gt, "op_GreaterThan"},       {"<=", Op::Le, "op_LessThanOrEqual"},
    {">=", Op::Ge, "op_GreaterThanOrEqual"}, {"<<", Op::Shl, "op_LeftShift"},    {">>", Op::Shr, "op_RightShift"},
    {"%", Op::Mod, "op_Modulus"},         {"~", Op::Unknown, "op_OnesComplement"},
};

// The numeric rank list, index 0 first.
int Rank(const TypeInfo* t) {
    // -1 means the type is not on the list. ConversionScore uses the distance between two ranks as
    // the cost: Int32 (5) to Int64 (3) costs 2, Int32 to Double (1) costs 4. Moving an entry
    // therefore changes which overload a script call picks.
    if (!t) return -1;
    if (t == TypeRegistry::DecimalType()) return 0;
    if (!t->IsPrimitive()) return -1;
    switch (t->PrimitiveKind()) {
        case ValueKind::Double: return 1;
        case ValueKind::Single: return 2;
        case ValueKind::Int64: return 3;
        case ValueKind::UInt64: return 4;
        case ValueKind::Int32: return 5;
        case ValueKind::UInt32: return 6;
        case ValueKind::Int16: return 7;
        case ValueKind::UInt16: return 8;
        case ValueKind::SByte: return 9;
        case ValueKind::Byte: return 10;
        case ValueKind::Char: return 11;
        default: return -1;
    }
}

std::string NameOf(const TypeInfo* t) { return t ? t->FullName() : "null"; }

[[noreturn]] void InvalidOperation(std::string_view symbol, const Value& a, const Value& b) {
    throw ScriptError(fmt::format("Invalid {} operation between {} and {}", symbol, NameOf(a.Type()), NameOf(b.Type())));
}

Value WholeOperation(std::int64_t x, std::int64_t y, Op op, std::string_view symbol, const Value& a, const Value& b) {
    // IntegerOperation gets the first try; what it declines comes here, where division and
    // remainder have their own checks and any other operator is refused.
    Value out;
    if (TypeConversions::IntegerOperation(x, y, op, out)) return out;
    switch (op) {
        case Op::Div:
            if (y == 0) throw ScriptError("Attempted to divide by zero.");
            // The smallest 64-bit value divided by -1 does not fit and is undefined for signed
            // numbers. Subtracting in unsigned arithmetic wraps instead, so that value gives
            // itself back; 7 gives -7.
            if (y == -1) return Value::Int64(static_cast<std::int64_t>(std::uint64_t{0} - static_cast<std::uint64_t>(x)));
            return Value::Int64(x / y);
        case Op::Mod:
            if (y == 0) throw ScriptError("Attempted to divide by zero.");
            // The answer is 0 for every x, and giving it directly avoids the same overflow, which
            // the % operator would also run into.
            if (y == -1) return Value::Int64(0);
            return Value::Int64(x % y);
        default: InvalidOperation(symbol, a, b);
    }
}

Value RealOperation(double x, double y, Op op, std::string_view symbol, const Value& a, const Value& b) {
    // Division by zero does not throw here as it does for integers: it gives an infinity or NaN.
    // The remainder takes the sign of x, so -7.5 % 2 is -1.5. Bit operations and shifts have no
    // case and end in the error.
    switch (op) {
        case Op::Add: return Value::Double(x + y);
        case Op::Sub: return Value::Double(x - y);
        case Op::Mul: return Value::Double(x * y);
        case Op::Div: return Value::Double(x / y);
        case Op::Mod: return Value::Double(std::fmod(x, y));
        case Op::Eq: return Value::Bool(x == y);
        case Op::Ne: return Value::Bool(x != y);
        case Op::Lt: return Value::Bool(x < y);
        case Op::Gt: return Value::Bool(x > y);
        case Op::Le: return Value::Bool(x <= y);
        case Op::Ge: return Value::Bool(x >= y);
        default: InvalidOperation(symbol, a, b);
    }
}

bool IsReal(const Value& v) {
    // A decimal has the kind Struct like any other structure, so only its type tells it apart. It
    // is computed with as a double when it gets to RealOperation.
    ValueKind k = v.Kind();
    return k == ValueKind::Single || k == ValueKind::Double ||
           (k == ValueKind::Struct && v.Type() == TypeRegistry::DecimalType());
}

// Integers, characters and enumeration values all count as integers here.
bool IsWhole(const Value& v) { return v.IsInteger() || v.Kind() == ValueKind::Enum; }

std::int64_t ToWhole(const Value& v) {
    // Every kind but the 64-bit unsigned one holds its value exactly in 64 signed bits.
    if (v.Kind() != ValueKind::UInt64) return v.RawInt();
    return Convert::ToInt64(v);
}

// Both integers that fit 64 signed bits as they are (all but the 64-bit unsigned kind).
bool BothPlainIntegers(ValueKind a, ValueKind b) {
    // The range test relies on the order of ValueKind: whatever stands between Char and Int64
    // takes the short path in GeneralOperation and is read through RawInt.
    return a >= ValueKind::Char && a <= ValueKind::Int64 && b >= ValueKind::Char && b <= ValueKind::Int64;
}

// Each table remembers the registry generation it was filled under, and its reader empties it when
// that number has moved on. Failed lookups are kept too, as empty groups and null casts.
struct Caches {
    std::unordered_map<std::string, std::shared_ptr<MethodDesc>> methods;
    std::uint64_t methodsGeneration = 0;
    std::map<std::pair<const TypeInfo*, const TypeInfo*>, const engine::MethodInfo*> casts;
    std::uint64_t castsGeneration = 0;
};
Caches& C() {
    static Caches c;
    return c;
}

bool IsWordChar(char16_t c) {
    // Every character outside ASCII counts as a word character, so StringSubstitutions refuses a
    // backslash in front of one.
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int HexDigit(char16_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

const TypeInfo* TypeConversions::ObjectType() { return TypeRegistry::ObjectType(); }
const TypeInfo* TypeConversions::StringType() { return TypeRegistry::StringType(); }
const TypeInfo* TypeConversions::Int32Type() { return TypeRegistry::Primitive(ValueKind::Int32); }
const TypeInfo* TypeConversions::Int64Type() { return TypeRegistry::Primitive(ValueKind::Int64); }
const TypeInfo* TypeConversions::BoolType() { return TypeRegistry::Primitive(ValueKind::Bool); }

Op TypeConversions::OperatorOf(std::string_view symbol) {
    for (const auto& o : kOperators)
        if (o.symbol == symbol) return o.op;
    return Op::Unknown;
}

const char* TypeConversions::OperatorMethodName(std::string_view symbol) {
    for (const auto& o : kOperators)
        if (o.symbol == symbol) return o.method;
    return nullptr;
}

const TypeInfo* TypeConversions::ResolveType(std::string_view name) {
    struct Keyword {
        std::string_view word;
        ValueKind kind;
    };
    static const Keyword kKeywords[] = {
        {"ushort", ValueKind::UInt16}, {"byte", ValueKind::Byte},   {"int", ValueKind::Int32},
        {"ulong", ValueKind::UInt64},  {"double", ValueKind::Double}, {"float", ValueKind::Single},
        {"char", ValueKind::Char},     {"short", ValueKind::Int16},  {"long", ValueKind::Int64},
        {"bool", ValueKind::Bool},     {"uint", ValueKind::UInt32},  {"sbyte", ValueKind::SByte},
    };
    // Language keywords are tried first, so a using of the same short name cannot replace them.
    // Any other name goes through the using table and then has to be a full name in the registry.
    if (name == "string") return TypeRegistry::StringType();
    if (name == "decimal") return TypeRegistry::DecimalType();
    if (name == "object") return TypeRegistry::ObjectType();
    for (const auto& k : kKeywords)
        if (k.word == name) return TypeRegistry::Primitive(k.kind);
    return TypeRegistry::FindFullName(ScriptContext::ResolveUsing(name));
}

const TypeInfo* TypeConversions::MakeArrayType(const TypeInfo* element, int rank) {
    if (!element) return nullptr;
    // Arrays of value types are made directly; for other elements the array's name is built and
    // looked up, with one comma less than the rank, so rank 2 of T asks for "T[,]". The rank has
    // to be at least 1, as rank - 1 becomes an unsigned length.
    if (element->IsValueType()) return TypeRegistry::MakeArray(element, rank);
    return ResolveType(element->FullName() + "[" + std::string(static_cast<size_t>(rank - 1), ',') + "]");
}

std::string TypeConversions::StripTypeQualifiers(std::string_view text) {
    // Takes off every trailing suffix letter, not just one: "1.5f" becomes "1.5". F and D are hex
    // digits as well, which is why ParseLitteral deals with "0x" numbers before it calls this;
    // "0xFF" would come out as "0x".
    while (!text.empty()) {
        char c = text.back();
        if (c != 'F' && c != 'f' && c != 'D' && c != 'd' && c != 'M' && c != 'm') break;
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string TypeConversions::StringSubstitutions(std::string_view text) {
    std::u16string in = Convert::ToUtf16(std::string(text));
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char16_t c = in[i];
        if (c != u'\\') {
            out.push_back(c);
            continue;
        }
        if (++i >= in.size()) throw ScriptError("Illegal \\ at end of pattern.");
        c = in[i];
        // Needs exactly `digits` hex digits and leaves i on the last one, so the outer loop steps
        // past it. For \x41 that is 4 * 16 + 1 = 65, the letter A.
        auto hex = [&](int digits) {
            int v = 0;
            for (int k = 0; k < digits; ++k) {
                int d = i + 1 < in.size() ? HexDigit(in[i + 1]) : -1;
                if (d < 0) throw ScriptError("Insufficient hex digits.");
                v = v * 16 + d;
                ++i;
            }
            return static_cast<char16_t>(v);
        };
        switch (c) {
            case u'a': out.push_back(u'\a'); break;
            case u'b': out.push_back(u'\b'); break;
            case u't': out.push_back(u'\t'); break;
            case u'n': out.push_back(u'\n'); break;
            case u'v': out.push_back(u'\v'); break;
            case u'f': out.push_back(u'\f'); break;
            case u'r': out.push_back(u'\r'); break;
            case u'e': out.push_back(u'\x1B'); break;
            case u'x': out.push_back(hex(2)); break;
            case u'u': out.push_back(hex(4)); break;
            case u'c': {
                if (++i >= in.size()) throw ScriptError("Missing control character.");
                char16_t ch = in[i];
                // \cA and \ca both give 1: the letter is raised to upper case, 65, and 64 for '@'
                // is taken off. A character below '@' wraps round to a large unsigned value and so
                // fails the same test as one that is too high.
                if (ch >= u'a' && ch <= u'z') ch = static_cast<char16_t>(ch - (u'a' - u'A'));
                ch = static_cast<char16_t>(ch - u'@');
                if (ch >= u' ') throw ScriptError("Unrecognized control character.");
                out.push_back(ch);
                break;
            }
            default:
                // Up to three octal digits, cut to 8 bits: \101 is 65, while \777 is 511 and
                // becomes 255. A lone \0 is the zero character.
                if (c >= u'0' && c <= u'7') {
                    int v = c - u'0';
                    for (int k = 0; k < 2 && i + 1 < in.size() && in[i + 1] >= u'0' && in[i + 1] <= u'7'; ++k) v = v * 8 + (in[++i] - u'0');
                    out.push_back(static_cast<char16_t>(v & 0xFF));
                } else if (!IsWordChar(c)) {
                    // Quotes, the backslash and other punctuation stand for themselves. Letters
                    // without a meaning, the digits 8 and 9 and the underscore are refused.
                    out.push_back(c);
                } else {
                    throw ScriptError(fmt::format("Unrecognized escape sequence \\{}", Convert::ToUtf8(std::u16string(1, c))));
                }
        }
    }
    return Convert::ToUtf8(out);
}

Value TypeConversions::ParseLitteral(std::string_view text) {
    // Built as a lambda so that each way of failing quotes the whole literal as the script wrote
    // it.
    auto invalid = [&]() -> ScriptError { return ScriptError(fmt::format("Invalid literal {}", text)); };
    if (text.empty()) throw invalid();
    if (text[0] == '"') {
        if (text.size() < 2) throw invalid();
        return Value::String(StringSubstitutions(text.substr(1, text.size() - 2)));
    }
    if (text.size() >= 2 && text[0] == '@' && text[1] == '"') {
        if (text.size() < 3) throw invalid();
        std::string_view body = text.substr(2, text.size() - 3);
        std::string s;
        for (size_t i = 0; i < body.size(); ++i) {
            s.push_back(body[i]);
            // In an @ string a doubled quote stands for one, so the second of the pair is skipped;
            // backslashes are copied as they are.
            if (body[i] == '"' && i + 1 < body.size() && body[i + 1] == '"') ++i;
        }
        return Value::String(std::move(s));
    }
    if (text[0] == '\'') {
        if (text.size() < 3) throw invalid();
        std::u16string u = Convert::ToUtf16(StringSubstitutions(text.substr(1, text.size() - 2)));
        // The count is of UTF-16 units after the escapes are replaced, so '\n' passes, and a
        // character that needs a surrogate pair is refused.
        if (u.size() != 1) throw ScriptError(fmt::format("Too many characters in character literal {}", text));
        return Value::Char(u[0]);
    }
    if (text == "true") return Value::Bool(true);
    if (text == "false") return Value::Bool(false);
    if (text == "null") return Value();
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::string_view digits = text.substr(2);
        // Sixteen digits fill 64 bits exactly, so the loop below cannot overflow. The bits are
        // then taken as signed: 0xFFFFFFFFFFFFFFFF is -1.
        if (digits.size() > 16) throw invalid();
        std::uint64_t v = 0;
        for (char c : digits) {
            int d = HexDigit(static_cast<char16_t>(c));
            if (d < 0) throw invalid();
            v = v * 16 + static_cast<std::uint64_t>(d);
        }
        return Value::Int64(static_cast<std::int64_t>(v));
    }
    std::string plain = StripTypeQualifiers(text);
    if (plain.empty()) throw invalid();
    // The decimal point decides the kind, not the suffix: "2.0" is a Double and "7" an Int64.
    // Scripts thus have a single integer literal type, and ConversionScore has to bring it to
    // narrower parameters.
    if (text.find('.') != std::string_view::npos) {
        double d = 0;
        auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), d);
        if (ec != std::errc() || end != plain.data() + plain.size()) throw invalid();
        return Value::Double(d);
    }
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    // The parse must use up all of the text, so "12ab" is refused, and so is a number too large
    // for 64 signed bits.
    if (ec != std::errc() || end != plain.data() + plain.size()) throw invalid();
    return Value::Int64(v);
}

Value TypeConversions::GeneralOperation(const Value& a, const Value& b, Op op, std::string_view symbol) {
    // The order of the tests is the rule: plain integers for speed, then null, then text, then the
    // built-in kinds, and declared operators last. Since null comes before text, adding null to a
    // string throws instead of joining.
    ValueKind ka = a.Kind(), kb = b.Kind();
    if (BothPlainIntegers(ka, kb)) return WholeOperation(a.RawInt(), b.RawInt(), op, symbol, a, b);
    if (ka == ValueKind::None) {
        if (op == Op::Eq) return Value::Bool(kb == ValueKind::None);
        if (op == Op::Ne) return Value::Bool(kb != ValueKind::None);
        throw ScriptError("Unhandled null operation");
    }
    if (kb == ValueKind::None) {
        if (op == Op::Eq) return Value::Bool(false);
        if (op == Op::Ne) return Value::Bool(true);
        throw ScriptError("Unhandled null operation");
    }
    if (ka == ValueKind::String || kb == ValueKind::String) {
        if (op == Op::Add) {
            std::string ta, tb;
            const std::string& left = ka == ValueKind::String ? a.AsString() : (ta = Convert::ToText(a));
            const std::string& right = kb == ValueKind::String ? b.AsString() : (tb = Convert::ToText(b));
            // Refused before it is made when it would go past the run's allocation limit.
            engine::AllocationBudget::Reserve(left.size() + right.size());
            // Joining costs time in proportion to the result, so it is charged to the run by
            // length; a script that keeps doubling a string uses up its budget accordingly.
            engine::RunBudget::ChargeWork(left.size() + right.size());
            std::string joined;
            joined.reserve(left.size() + right.size());
            joined.append(left).append(right);
            return Value::String(std::move(joined));
        }
        // A string and a value of another kind are compared by text, so the number 5 equals the
        // string "5".
        if (op == Op::Eq || op == Op::Ne) {
            std::string ta, tb;
            const std::string& left = ka == ValueKind::String ? a.AsString() : (ta = Convert::ToText(a));
            const std::string& right = kb == ValueKind::String ? b.AsString() : (tb = Convert::ToText(b));
            engine::RunBudget::ChargeWork(std::min(left.size(), right.size()));
            bool same = left == right;
            return Value::Bool(op == Op::Eq ? same : !same);
        }
        throw ScriptError("Unhandled string operator");
    }
    if (a.IsPrimitive() || ka == ValueKind::Enum) {
        // One real operand is enough to make the whole operation a double one: 1 + 2.5 is 3.5.
        if (IsReal(a) || IsReal(b)) return RealOperation(Convert::ToDouble(a), Convert::ToDouble(b), op, symbol, a, b);
        if (IsWhole(a) && IsWhole(b)) return WholeOperation(ToWhole(a), ToWhole(b), op, symbol, a, b);
        if (op == Op::Eq || op == Op::Ne) {
            // What is left here, booleans for instance, knows only == and !=, and values of
            // different types are unequal, not an error.
            bool same = a.Type() == b.Type() && Value::Equals(a, b);
            return Value::Bool(op == Op::Eq ? same : !same);
        }
        InvalidOperation(symbol, a, b);
    }
    const TypeInfo* ta = a.Type();
    const TypeInfo* tb = b.Type();
    // Declared operators are looked up on the left operand's type. An empty group is possible, as
    // ResolveMethod gives one for a type without such a method.
    if (auto group = ResolveOperator(symbol, ta); group && !group->overloads().empty()) {
        const TypeInfo* types[2] = {ta, tb};
        if (const engine::MethodInfo* m = group->resolveMethod(types, {}, nullptr)) {
            // The overload was chosen by score and may want other types than the operands have, so
            // both are converted before the call.
            Value args[2] = {ConvertType(a, m->params[0].type.Get()), ConvertType(b, m->params[1].type.Get())};
            return m->Call(Value(), args);
        }
    }
    if (op == Op::Eq) return Value::Bool(InstancesAreEqual(a, b));
    if (op == Op::Ne) return Value::Bool(!InstancesAreEqual(a, b));
    throw ScriptError(fmt::format("Invalid operator {} between {} and {}", symbol, NameOf(ta), NameOf(tb)));
}

Value TypeConversions::ConvertGeneral(const Value& v, const TypeInfo* wanted) {
    // The short path for integers comes first; past it, null stays null whatever type is wanted.
    // The later tests run from the cheap and exact to the general, and a declared cast is tried
    // only when nothing built in applies.
    if (v.IsInteger() && wanted && wanted->IsPrimitive()) return Convert::IntegerTo(v, wanted->PrimitiveKind());
    if (v.IsNone()) return Value();
    const TypeInfo* t = v.Type();
    if (t == wanted) return v;
    if (!wanted) throw ScriptError(fmt::format("Cannot convert {} to null", NameOf(t)));
    if (wanted == TypeRegistry::StringType()) return Value::String(Convert::ToText(v));
    if (wanted->IsEnum()) return Convert::ToEnum(wanted, v);
    if ((Convert::IsConvertible(t) || v.Kind() == ValueKind::Enum) && Convert::IsConvertible(wanted))
        return Convert::ChangeType(v, wanted);
    if (wanted->IsAssignableFrom(t)) return v;
    if (GetCast(t, wanted)) return ConvertCast(v, wanted);
    throw ScriptError(fmt::format("Cannot convert {} to {}", NameOf(t), NameOf(wanted)));
}

std::int32_t TypeConversions::ConversionScore(const TypeInfo* a, const TypeInfo* b) {
    // The costs in order: 0 for the same type, 1 for a base type, the rank distance between
    // numbers, 10 for text and 50 for a declared cast. Text thus loses to a numeric parameter but
    // beats a cast. The distance has no sign, so Int32 to Int16 costs 2, just like Int32 to Int64.
    if (a == b) return 0;
    if (!b) return Impossible;
    // No type means a null argument, which fits a class or a nullable type at no cost and nothing
    // else.
    if (!a) return (b->IsClass() || b->IsNullable()) ? 0 : Impossible;
    if (b == TypeRegistry::StringType()) return 10;
    if (b->IsAssignableFrom(a)) return 1;
    int ra = Rank(a), rb = Rank(b);
    if (ra >= 0 && rb >= 0) return ra > rb ? ra - rb : rb - ra;
    if (CanConvertCast(a, b)) return 50;
    return Impossible;
}

const engine::MethodInfo* TypeConversions::GetCast(const TypeInfo* start, const TypeInfo* end) {
    if (!start || !end) return nullptr;
    Caches& c = C();
    if (c.castsGeneration != TypeRegistry::Generation()) {
        c.casts.clear();
        c.castsGeneration = TypeRegistry::Generation();
    }
    auto key = std::make_pair(start, end);
    if (auto it = c.casts.find(key); it != c.casts.end()) return it->second;
    const engine::MethodInfo* found = nullptr;
    // The target type is asked first, and there the parameter has to be exactly `start`; explicit
    // casts go before implicit ones.
    for (const char* name : {"op_Explicit", "op_Implicit"}) {
        for (const auto& m : end->OwnMethods())
            if (m->isStatic && m->name == name && m->params.size() == 1 && m->params[0].type.Get() == start) {
                found = m.get();
                break;
            }
        if (found) break;
    }
    if (!found) {
        // Next come the implicit casts that the source type declares. They can differ in return
        // type alone, so `end` is passed as the wanted return type and takes part in the choice.
        auto group = ResolveMethod(start, "op_Implicit");
        const TypeInfo* args[1] = {start};
        if (!group->overloads().empty()) found = group->resolveMethod(args, {}, end);
    }
    // A null result is stored too, so a pair without a cast is searched for once per registry
    // generation.
    c.casts.emplace(key, found);
    return found;
}

Value TypeConversions::ConvertCast(const Value& v, const TypeInfo* end) {
    const engine::MethodInfo* m = GetCast(v.Type(), end);
    // Without a cast this gives an empty value instead of throwing, so ConvertGeneral asks GetCast
    // first to be able to report the failure.
    if (!m) return Value();
    Value args[1] = {v};
    return m->Call(Value(), args);
}

Value TypeConversions::ShallowCopyValues(const Value& v, const Value& destination) {
    const TypeInfo* t = v.Type();
    // Only structures are copied; everything else is handed back as it is.
    if (!t || v.Kind() != ValueKind::Struct) return v;
    Value dest = destination;
    // A destination of the same structure type has its contents overwritten; with any other
    // destination a new box is made to take the fields.
    if (dest.Kind() != ValueKind::Struct || dest.Type() != t) {
        TypeInfo::Box box = t->NewBox();
        dest = Value::Struct(t, std::move(box.keep), box.ptr);
    }
    if (dest.IsNone()) return v.Copy();
    t->AssignBox(dest.Ptr(), v.Ptr());
    return dest;
}

bool TypeConversions::InstancesAreEqual(const Value& a, const Value& b) {
    const TypeInfo* ta = a.Type();
    // The types have to be identical, with no conversion between numbers; two nulls are equal.
    if (ta != b.Type()) return false;
    if (!ta) return true;
    if (a.Kind() != ValueKind::Struct) return Value::Equals(a, b);
    if (a.Ptr() == b.Ptr()) return true;
    bool anyField = false;
    for (const engine::FieldInfo* f : ta->AllFields()) {
        // Statics belong to no instance, and properties and fields without a getter are passed
        // over. The rest are compared by the script's own ==, which comes back here for nested
        // structures without such an operator.
        if (f->isStatic || f->isProperty || !f->get) continue;
        anyField = true;
        if (!Convert::ToBoolean(Operation(f->get(a.Ptr(), a), f->get(b.Ptr(), b), Op::Eq, "=="))) return false;
    }
    if (anyField) return true;
    // Reached only when no field could be compared: the type's own equality decides, and without
    // one two separate instances count as unequal.
    if (ta->HasBoxEquality()) return ta->BoxesEqual(a.Ptr(), b.Ptr());
    return false;
}

std::shared_ptr<MethodDesc> TypeConversions::ResolveMethod(const TypeInfo* type, std::string_view name) {
    Caches& c = C();
    if (c.methodsGeneration != TypeRegistry::Generation()) {
        // Something was registered since: groups are rebuilt as they are asked for.
        c.methods.clear();
        c.methodsGeneration = TypeRegistry::Generation();
    }
    // The result is never null: a type without the method, or no type at all, gets an empty group,
    // and callers test overloads(). The key is made of the full name and the method name.
    std::string key = (type ? type->FullName() : std::string("null")) + "." + std::string(name);
    if (auto it = c.methods.find(key); it != c.methods.end()) return it->second;
    std::vector<const engine::MethodInfo*> overloads;
    if (type) overloads = type->MethodsNamed(name);
    auto group = std::make_shared<MethodDesc>(type, std::string(name), std::move(overloads));
    c.methods.emplace(std::move(key), group);
    return group;
}

std::shared_ptr<MethodDesc> TypeConversions::ResolveOperator(std::string_view symbol, const TypeInfo* type) {
    const char* name = OperatorMethodName(symbol);
    // Null is given only for a symbol outside the operator table, which is why GeneralOperation
    // tests the group before it uses it.
    if (!name) return nullptr;
    return ResolveMethod(type, name);
}

std::int32_t TypeConversions::ParamsCompatibilityScore(const std::vector<engine::ParamInfo>& params,
                                                      std::span<const TypeInfo* const> argumentTypes) {
    // Extra arguments rule an overload out, while missing ones are fine if the parameter has a
    // default, and they cost nothing. Int32 and String given for (Double, String, and one default)
    // score 4 + 0 = 4.
    if (argumentTypes.size() > params.size()) return Impossible;
    std::int64_t sum = 0;
    for (size_t i = 0; i < params.size(); ++i) {
        if (i < argumentTypes.size()) {
            std::int32_t s = ConversionScore(argumentTypes[i], params[i].type.Get());
            if (s == Impossible) return Impossible;
            sum += s;
        } else if (!params[i].hasDefault) {
            return Impossible;
        }
    }
    // Summed in 64 bits and held just under Impossible, so a poor but workable overload is not
    // mistaken for one that cannot be called.
    return sum >= Impossible ? Impossible - 1 : static_cast<std::int32_t>(sum);
}

const engine::MethodInfo* TypeConversions::ResolveConstructor(const TypeInfo* type,
                                                             std::span<const TypeInfo* const> argumentTypes) {
    if (!type) return nullptr;
    const engine::MethodInfo* best = nullptr;
    // Impossible must not lie below this starting score, or a constructor that does not fit would
    // be taken; ResolveIndexer and resolveMethod start from the same number.
    std::int32_t bestScore = 2147483637;
    for (const auto& c : type->Constructors()) {
        std::int32_t s = ParamsCompatibilityScore(c->params, argumentTypes);
        // Only a strictly lower score replaces the best, so among equals the one declared first
        // wins. A score of 0 cannot be beaten and ends the search.
        if (s < bestScore) {
            best = c.get();
            bestScore = s;
            if (s == 0) break;
        }
    }
    return best;
}

const engine::IndexerInfo* TypeConversions::ResolveIndexer(const TypeInfo* type, std::span<const TypeInfo* const> indexTypes) {
    // Chosen as in ResolveConstructor, with the index types as the arguments; null means that no
    // indexer takes them.
    if (!type) return nullptr;
    const engine::IndexerInfo* best = nullptr;
    std::int32_t bestScore = 2147483637;
    for (const engine::IndexerInfo* ix : type->Indexers()) {
        std::int32_t s = ParamsCompatibilityScore(ix->params, indexTypes);
        if (s < bestScore) {
            best = ix;
            bestScore = s;
            if (s == 0) break;
        }
    }
    return best;
}

std::vector<const TypeInfo*> TypeConversions::GetTypes(std::span<const Value> values) {
    std::vector<const TypeInfo*> out;
    out.reserve(values.size());
    // A null entry here stands for a null argument, which ConversionScore handles as a case of its
    // own.
    for (const Value& v : values) out.push_back(v.Type());
    return out;
}

MethodDesc::MethodDesc(const TypeInfo* parentType, std::string name, std::vector<const engine::MethodInfo*> overloads)
    : _overloads(std::move(overloads)), _parentType(parentType), _name(name.empty() ? "(Anonymous)" : std::move(name)) {}

const engine::MethodInfo* MethodDesc::resolveMethod(std::span<const TypeInfo* const> argumentTypes,
                                                    std::span<const TypeInfo* const> genericArguments,
                                                    const TypeInfo* wantedReturnType) const {
    const engine::MethodInfo* best = nullptr;
    std::int32_t bestScore = 0x7FFFFFF5;
    for (const engine::MethodInfo* m : _overloads) {
        const engine::MethodInfo* candidate = m;
        if (m->IsGenericDefinition()) {
            // A generic method takes part only when the call names its type arguments, in the
            // right number; they are not worked out from the argument types.
            if (genericArguments.empty() || static_cast<int>(genericArguments.size()) != m->genericArity) continue;
            auto key = std::make_pair(m, std::vector<const TypeInfo*>(genericArguments.begin(), genericArguments.end()));
            auto it = _instances.find(key);
            // Each set of type arguments is instantiated once and kept in this group, a failed one
            // as null. The pointer given back for a generic method belongs to the group, so a
            // caller has to hold on to the group while it uses the method.
            if (it == _instances.end()) it = _instances.emplace(key, m->instantiate(genericArguments)).first;
            candidate = it->second.get();
            if (!candidate) continue;
        }
        std::int32_t score = TypeConversions::ParamsCompatibilityScore(candidate->params, argumentTypes);
        // The return type adds to the score only for an overload whose arguments fit; adding to
        // Impossible could overflow or upset the comparison below.
        if (wantedReturnType && score != TypeConversions::Impossible) {
            std::int32_t r = TypeConversions::ConversionScore(candidate->returnType.Get(), wantedReturnType);
            if (r == TypeConversions::Impossible) continue;
            score += r;
        }
        if (score < bestScore) {
            best = candidate;
            bestScore = score;
            if (score == 0) break;
        }
    }
    return best;
}

std::string MethodDesc::ToString() const {
    return fmt::format("{}.{} ({} overloads)", NameOf(_parentType), _name, _overloads.size());
}

}  // namespace VeskScript
