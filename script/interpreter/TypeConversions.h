#pragma once
// The decisions of a dynamically typed language: finding a type by name, reading literals, the
// binary operators, converting a value to a wanted type, and scoring how well a value of one
// type fits where another is wanted (for `is`, `as` and the choice of overloads). The game's
// types are reached only through the type registry.
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/Value.h"
#include "script/interpreter/MethodDesc.h"

namespace VeskScript {

// The bounds of the integer kinds that hold their value in 64 signed bits, by kind.
struct IntRange {
    std::int64_t min, max;
};
inline constexpr IntRange kIntRanges[] = {
    {0, 0},                    // None
    {0, 0},                    // Bool
    {0, 0xFFFF},               // Char
    {-128, 127},               // SByte
    {0, 255},                  // Byte
    {-32768, 32767},           // Int16
    {0, 0xFFFF},               // UInt16
    {INT32_MIN, INT32_MAX},    // Int32
    {0, 0xFFFFFFFFll},         // UInt32
    {INT64_MIN, INT64_MAX},    // Int64
};
inline bool IsPlainIntegerKind(engine::ValueKind k) { return k >= engine::ValueKind::Char && k <= engine::ValueKind::Int64; }
inline bool FitsKind(engine::ValueKind k, std::int64_t v) {
    const IntRange& r = kIntRanges[static_cast<int>(k)];
    return v >= r.min && v <= r.max;
}

enum class Op : std::uint8_t {
    Add, Sub, Mul, Div, Mod, And, Or, Xor, Shl, Shr,
    Eq, Ne, Lt, Gt, Le, Ge,
    Unknown,
};

class TypeConversions {
public:
    static constexpr std::int32_t Impossible = 2147483647;

    // Operator symbols and their host method names ("+" and op_Addition).
    static Op OperatorOf(std::string_view symbol);
    static const char* OperatorMethodName(std::string_view symbol);

    // The 15 keywords, else a full name after the using table; null when nothing has the name.
    static const engine::TypeInfo* ResolveType(std::string_view name);
    static const engine::TypeInfo* MakeArrayType(const engine::TypeInfo* element, int rank);

    // A literal's value, read once when the script is built; throws for text it cannot read.
    static engine::Value ParseLitteral(std::string_view text);
    static std::string StringSubstitutions(std::string_view text);
    static std::string StripTypeQualifiers(std::string_view text);

    static const engine::TypeInfo* GetType(const engine::Value& v) { return v.Type(); }
    [[gnu::always_inline]] static engine::Value Operation(const engine::Value& a, const engine::Value& b, Op op,
                                                          std::string_view symbol) {
        using engine::ValueKind;
        ValueKind ka = a.Kind(), kb = b.Kind();
        // The usual cases: integers that fit 64 signed bits, wrapping in 64 bits.
        engine::Value out;
        if (IsPlainIntegerKind(a.Kind()) && IsPlainIntegerKind(b.Kind()) && IntegerOperation(a.RawInt(), b.RawInt(), op, out))
            return out;
        return GeneralOperation(a, b, op, symbol);
    }
    // The integer operations that cannot fail, in 64 bits; false for the others.
    [[gnu::always_inline]] static bool IntegerOperation(std::int64_t x, std::int64_t y, Op op, engine::Value& out) {
        auto ux = static_cast<std::uint64_t>(x), uy = static_cast<std::uint64_t>(y);
        switch (op) {
            case Op::Add: out = engine::Value::Int64(static_cast<std::int64_t>(ux + uy)); return true;
            case Op::Sub: out = engine::Value::Int64(static_cast<std::int64_t>(ux - uy)); return true;
            case Op::Mul: out = engine::Value::Int64(static_cast<std::int64_t>(ux * uy)); return true;
            case Op::And: out = engine::Value::Int64(x & y); return true;
            case Op::Or: out = engine::Value::Int64(x | y); return true;
            case Op::Xor: out = engine::Value::Int64(x ^ y); return true;
            case Op::Shl: out = engine::Value::Int64(static_cast<std::int64_t>(ux << (y & 63))); return true;
            case Op::Shr: out = engine::Value::Int64(x >> (y & 63)); return true;
            case Op::Eq: out = engine::Value::Bool(x == y); return true;
            case Op::Ne: out = engine::Value::Bool(x != y); return true;
            case Op::Lt: out = engine::Value::Bool(x < y); return true;
            case Op::Gt: out = engine::Value::Bool(x > y); return true;
            case Op::Le: out = engine::Value::Bool(x <= y); return true;
            case Op::Ge: out = engine::Value::Bool(x >= y); return true;
            default: return false;
        }
    }
    static engine::Value GeneralOperation(const engine::Value& a, const engine::Value& b, Op op, std::string_view symbol);
    static engine::Value Operation(const engine::Value& a, const engine::Value& b, std::string_view symbol) {
        return Operation(a, b, OperatorOf(symbol), symbol);
    }
    // The usual conversions, between primitives of the same kind and integers that fit, are
    // made here; the rest by ConvertGeneral.
    [[gnu::always_inline]] static engine::Value ConvertType(const engine::Value& v, const engine::TypeInfo* wanted) {
        if (wanted && wanted->IsPrimitive()) {
            engine::ValueKind k = v.Kind(), w = wanted->PrimitiveKind();
            if (k == w) return v;
            if (IsPlainIntegerKind(k) && IsPlainIntegerKind(w) && FitsKind(w, v.RawInt()))
                return engine::Value::IntegerFitting(w, v.RawInt());
        }
        return ConvertGeneral(v, wanted);
    }
    static engine::Value ConvertGeneral(const engine::Value& v, const engine::TypeInfo* wanted);
    // The cost of passing a value of type a (null for none) where b is wanted; Impossible when it
    // cannot be.
    static std::int32_t ConversionScore(const engine::TypeInfo* a, const engine::TypeInfo* b);

    static const engine::MethodInfo* GetCast(const engine::TypeInfo* start, const engine::TypeInfo* end);
    static bool CanConvertCast(const engine::TypeInfo* start, const engine::TypeInfo* end) { return GetCast(start, end) != nullptr; }
    static engine::Value ConvertCast(const engine::Value& v, const engine::TypeInfo* end);

    static bool isStruct(const engine::TypeInfo* t) { return t && t->IsStruct(); }
    static engine::Value ShallowCopyValues(const engine::Value& v, const engine::Value& destination);
    static bool InstancesAreEqual(const engine::Value& a, const engine::Value& b);

    // Method groups, cached per type and name for the process (also when empty).
    static std::shared_ptr<MethodDesc> ResolveMethod(const engine::TypeInfo* type, std::string_view name);
    static std::shared_ptr<MethodDesc> ResolveOperator(std::string_view symbol, const engine::TypeInfo* type);
    static const engine::MethodInfo* ResolveConstructor(const engine::TypeInfo* type,
                                                        std::span<const engine::TypeInfo* const> argumentTypes);
    static const engine::IndexerInfo* ResolveIndexer(const engine::TypeInfo* type,
                                                     std::span<const engine::TypeInfo* const> indexTypes);
    static std::int32_t ParamsCompatibilityScore(const std::vector<engine::ParamInfo>& params,
                                                 std::span<const engine::TypeInfo* const> argumentTypes);
    static std::vector<const engine::TypeInfo*> GetTypes(std::span<const engine::Value> values);

    // The root object type, the text type, the integer types: shorthands.
    static const engine::TypeInfo* ObjectType();
    static const engine::TypeInfo* StringType();
    static const engine::TypeInfo* Int32Type();
    static const engine::TypeInfo* Int64Type();
    static const engine::TypeInfo* BoolType();
};

}  // namespace VeskScript
