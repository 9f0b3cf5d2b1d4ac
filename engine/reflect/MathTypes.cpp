// Scripts' view of the engine's vectors and scalar maths: structs with their components,
// constructors, common statics and operators under their standard operator names.
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Convert.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Adds the members that the three vector types share, so V has to provide every operator and
// function used here or the template does not compile. Method registers a lambda as a static
// method with its parameters in order, while a member pointer such as &V::Normalized becomes an
// instance method run on the script's value. The operators need lambdas because an expression like
// a + b may resolve to a member or to a free function.
template <typename V>
void Operators(Reflect<V>& r) {
    // The two op_Multiply entries stay apart through the parameter types in their signatures: with
    // GCC or Clang typeid(float).name() is "f", so the scalar form ends in "f,)" and the other in
    // the vector's own type name. Overload names the exact signature where a bare &V::Magnitude
    // could be ambiguous; &V::Normalized has no such help, so giving V a second Normalized would
    // stop this from compiling.
    r.Method("op_Addition", [](const V& a, const V& b) { return a + b; }, {"a", "b"})
        .Method("op_Subtraction", [](const V& a, const V& b) { return a - b; }, {"a", "b"})
        .Method("op_Multiply", [](const V& a, float d) { return a * d; }, {"a", "d"})
        .Method("op_Multiply", [](const V& a, const V& b) { return a * b; }, {"a", "b"})
        .Method("op_Division", [](const V& a, float d) { return a / d; }, {"a", "d"})
        .Method("op_Equality", [](const V& a, const V& b) { return a == b; }, {"lhs", "rhs"})
        .Method("op_Inequality", [](const V& a, const V& b) { return a != b; }, {"lhs", "rhs"})
        .Method("Magnitude", Overload<float() const>(&V::Magnitude))
        .Method("SqrMagnitude", Overload<float() const>(&V::SqrMagnitude))
        .Method("Normalized", &V::Normalized)
        .Method("Normalize", Overload<void()>(&V::Normalize))
        .Method("Dot", [](const V& a, const V& b) { return V::Dot(a, b); }, {"lhs", "rhs"})
        .Method("Distance", [](const V& a, const V& b) { return V::Distance(a, b); }, {"a", "b"})
        .Method("Lerp", [](const V& a, const V& b, float t) { return V::Lerp(a, b, t); }, {"a", "b", "t"})
        .Method("MoveTowards", [](const V& a, const V& b, float d) { return V::MoveTowards(a, b, d); },
                {"current", "target", "maxDistanceDelta"})
        .Method("Min", [](const V& a, const V& b) { return V::Min(a, b); }, {"lhs", "rhs"})
        .Method("Max", [](const V& a, const V& b) { return V::Max(a, b); }, {"lhs", "rhs"})
        .Method("Scale", [](const V& a, const V& b) { return V::Scale(a, b); }, {"a", "b"})
        .StaticProperty("Zero", [] { return V::Zero(); })
        .StaticProperty("One", [] { return V::One(); });
}

// Joins the components, in the order given, into a vector's text: two components A and B come out
// as "(A, B)", and an empty list as "()".
std::string Components(std::initializer_list<float> cs) {
    std::string out = "(";
    for (float c : cs) {
        // The opening bracket already makes the size 1, so the separator is skipped before the
        // first component and added before the later ones.
        if (out.size() > 1) out += ", ";
        out += Convert::FormatSingle(c);
    }
    return out + ")";
}

}  // namespace

// Registers the three vector structs and then the scalar functions. Reflect writes straight into
// the registry's TypeInfo, so nothing has to be kept or returned once these calls have run.
void RegisterMathTypes() {
    // Held in a variable instead of one long chain, because Operators takes a non-const reference,
    // which cannot bind to a temporary, and the text function is set through Info() afterwards.
    auto v2 = Reflect<Vector2>("Engine.Vector2");
    // Marking the type as a struct also changes what its constructors give: their invokers ask
    // IsStruct() when called and then return Value::Struct rather than an object value.
    v2.ValueType()
        .ScriptField("x", &Vector2::x)
        .ScriptField("y", &Vector2::y)
        .Constructor<float, float>({"x", "y"})
        .Method("Set", &Vector2::Set, {"newX", "newY"})
        .StaticProperty("Up", [] { return Vector2::Up(); })
        .StaticProperty("Down", [] { return Vector2::Down(); })
        .StaticProperty("Left", [] { return Vector2::Left(); })
        .StaticProperty("Right", [] { return Vector2::Right(); });
    Operators(v2);
    v2.Info().SetTextOf([](const Value& v) {
        // The pointer is untyped, so the cast must name the type this text function is set on.
        // Naming another vector type would still compile, but would read the wrong components.
        auto* p = static_cast<const Vector2*>(v.Ptr());
        return Components({p->x, p->y});
    });

    auto v3 = Reflect<Vector3>("Engine.Vector3");
    // The two constructors differ in their parameter count, which gives the signatures
    // ".ctor(f,f,f,)" and ".ctor(f,f,)" with GCC or Clang. The shorter one hands on x and y and
    // leaves z to Vector3 itself.
    v3.ValueType()
        .ScriptField("x", &Vector3::x)
        .ScriptField("y", &Vector3::y)
        .ScriptField("z", &Vector3::z)
        .Constructor<float, float, float>({"x", "y", "z"})
        .Constructor<float, float>({"x", "y"})
        .Method("Set", &Vector3::Set, {"newX", "newY", "newZ"})
        .Method("Cross", [](const Vector3& a, const Vector3& b) { return Vector3::Cross(a, b); }, {"lhs", "rhs"})
        .Method("Angle", [](const Vector3& a, const Vector3& b) { return Vector3::Angle(a, b); }, {"from", "to"})
        .StaticProperty("Up", [] { return Vector3::Up(); })
        .StaticProperty("Down", [] { return Vector3::Down(); })
        .StaticProperty("Left", [] { return Vector3::Left(); })
        .StaticProperty("Right", [] { return Vector3::Right(); })
        .StaticProperty("Forward", [] { return Vector3::Forward(); })
        .StaticProperty("Back", [] { return Vector3::Back(); });
    Operators(v3);
    v3.Info().SetTextOf([](const Value& v) {
        auto* p = static_cast<const Vector3*>(v.Ptr());
        return Components({p->x, p->y, p->z});
    });

    auto v4 = Reflect<Vector4>("Engine.Vector4");
    // As with Vector3, the shorter constructor leaves the last component, here w, to the C++ type.
    v4.ValueType()
        .ScriptField("x", &Vector4::x)
        .ScriptField("y", &Vector4::y)
        .ScriptField("z", &Vector4::z)
        .ScriptField("w", &Vector4::w)
        .Constructor<float, float, float, float>({"x", "y", "z", "w"})
        .Constructor<float, float, float>({"x", "y", "z"})
        .Method("Set", &Vector4::Set, {"newX", "newY", "newZ", "newW"});
    Operators(v4);
    v4.Info().SetTextOf([](const Value& v) {
        auto* p = static_cast<const Vector4*>(v.Ptr());
        return Components({p->x, p->y, p->z, p->w});
    });

    // Mathf gets no constructor here, just static members. StaticField keeps the address it is
    // given and reads it at each access, with a setter when the storage is not const. Abs, Min,
    // Max and Clamp exist for float and int, and Log takes one or two floats, so Overload has to
    // pick each function; signatures such as "static Abs(f,)" and "static Abs(i,)" with GCC or
    // Clang then tell the entries apart.
    Reflect<Mathf>("Engine.Mathf")
        .StaticField("PI", &Mathf::PI)
        .StaticField("Deg2Rad", &Mathf::Deg2Rad)
        .StaticField("Rad2Deg", &Mathf::Rad2Deg)
        .StaticField("Epsilon", &Mathf::Epsilon)
        .StaticField("Infinity", &Mathf::Infinity)
        .StaticField("NegativeInfinity", &Mathf::NegativeInfinity)
        .Method("Sin", &Mathf::Sin, {"f"})
        .Method("Cos", &Mathf::Cos, {"f"})
        .Method("Tan", &Mathf::Tan, {"f"})
        .Method("Atan2", &Mathf::Atan2, {"y", "x"})
        .Method("Sqrt", &Mathf::Sqrt, {"f"})
        .Method("Abs", Overload<float(float)>(&Mathf::Abs), {"f"})
        .Method("Abs", Overload<int(int)>(&Mathf::Abs), {"value"})
        .Method("Pow", &Mathf::Pow, {"f", "p"})
        .Method("Exp", &Mathf::Exp, {"power"})
        .Method("Log", Overload<float(float)>(&Mathf::Log), {"f"})
        .Method("Log", Overload<float(float, float)>(&Mathf::Log), {"f", "p"})
        .Method("Log10", &Mathf::Log10, {"f"})
        .Method("Min", Overload<float(float, float)>(&Mathf::Min), {"a", "b"})
        .Method("Min", Overload<int(int, int)>(&Mathf::Min), {"a", "b"})
        .Method("Max", Overload<float(float, float)>(&Mathf::Max), {"a", "b"})
        .Method("Max", Overload<int(int, int)>(&Mathf::Max), {"a", "b"})
        .Method("Sign", &Mathf::Sign, {"f"})
        .Method("Floor", &Mathf::Floor, {"f"})
        .Method("Ceil", &Mathf::Ceil, {"f"})
        .Method("Round", &Mathf::Round, {"f"})
        .Method("FloorToInt", &Mathf::FloorToInt, {"f"})
        .Method("CeilToInt", &Mathf::CeilToInt, {"f"})
        .Method("RoundToInt", &Mathf::RoundToInt, {"f"})
        .Method("Clamp", Overload<float(float, float, float)>(&Mathf::Clamp), {"value", "min", "max"})
        .Method("Clamp", Overload<int(int, int, int)>(&Mathf::Clamp), {"value", "min", "max"})
        .Method("Clamp01", &Mathf::Clamp01, {"value"})
        .Method("Lerp", &Mathf::Lerp, {"a", "b", "t"})
        .Method("LerpUnclamped", &Mathf::LerpUnclamped, {"a", "b", "t"})
        .Method("InverseLerp", &Mathf::InverseLerp, {"a", "b", "value"})
        .Method("MoveTowards", &Mathf::MoveTowards, {"current", "target", "maxDelta"})
        .Method("SmoothStep", &Mathf::SmoothStep, {"from", "to", "t"})
        .Method("DeltaAngle", &Mathf::DeltaAngle, {"current", "target"})
        .Method("Repeat", &Mathf::Repeat, {"t", "length"})
        .Method("PingPong", &Mathf::PingPong, {"t", "length"})
        .Method("Approximately", &Mathf::Approximately, {"a", "b"})
        .Method("PerlinNoise", &Mathf::PerlinNoise, {"x", "y"});
}

}  // namespace engine
