/*
 * Makes the big-number type and part of the game controller reachable from scripts by registering
 * them with the reflection system. Each chained call ties a name that scripts use to a C++ member
 * or a small lambda. The quoted names are the contract: a C++ member can be renamed freely, but
 * changing a string breaks the scripts that use it.
 */
#include "core/ScriptTypes.h"

#include <cstdint>
#include <string>

#include "core/GameController.h"
#include "core/HugeNumber.h"
#include "engine/reflect/Reflect.h"

// The op_ names are those .NET gives to operators, so script expressions such as a + b or a < b
// can be matched to the lambdas, which forward to the C++ operators. Both integer conversions pass
// through double: every 32-bit value stays exact, but a 64-bit one beyond 2^53 may lose its last
// digits, as 9007199254740993 becomes 9007199254740992. Overload picks which ToString each entry
// means, as the bare name would be ambiguous. Instance is a lambda, so the controller is looked up
// when the property is read and not fixed at registration.
void RegisterScriptGameTypes() {
    using engine::Overload;
    using H = const HugeNumber&;
    // A plain value (copied like a number); the configuration patcher writes
    // HugeNumber.FromString("1.5#3") into the scripts it makes.
    engine::Reflect<HugeNumber>("HugeNumber")
        .ValueType()
        .ScriptField("mantis", &HugeNumber::mantis)
        .ScriptField("exponent", &HugeNumber::exponent)
        .Constructor<double>({"value"})
        .Constructor<double, std::uint64_t>({"newMantis", "newExponent"})
        .Method("FromString", &HugeNumber::FromString, {"preciseString"})
        .Method("op_Implicit", [](double v) { return HugeNumber(v); }, {"value"})
        .Method("op_Implicit", [](std::int64_t v) { return HugeNumber(static_cast<double>(v)); }, {"value"})
        .Method("op_Implicit", [](std::int32_t v) { return HugeNumber(static_cast<double>(v)); }, {"value"})
        .Method("op_Addition", [](H a, H b) { return a + b; }, {"a", "b"})
        .Method("op_Subtraction", [](H a, H b) { return a - b; }, {"a", "b"})
        .Method("op_Multiply", [](H a, H b) { return a * b; }, {"a", "b"})
        .Method("op_Division", [](H a, H b) { return a / b; }, {"a", "b"})
        .Method("op_Equality", [](H a, H b) { return a == b; }, {"a", "b"})
        .Method("op_Inequality", [](H a, H b) { return a != b; }, {"a", "b"})
        .Method("op_LessThan", [](H a, H b) { return a < b; }, {"a", "b"})
        .Method("op_GreaterThan", [](H a, H b) { return a > b; }, {"a", "b"})
        .Method("op_LessThanOrEqual", [](H a, H b) { return a <= b; }, {"a", "b"})
        .Method("op_GreaterThanOrEqual", [](H a, H b) { return a >= b; }, {"a", "b"})
        .Method("CompareTo", &HugeNumber::CompareTo, {"b"})
        .Method("ToString", Overload<std::string() const>(&HugeNumber::ToString))
        .Method("ToString", Overload<std::string(int, bool) const>(&HugeNumber::ToString),
                {"decimals", "noDecimalunderThousand"})
        .Method("ToPreciseString", &HugeNumber::ToPreciseString)
        .Method("ToLongString", &HugeNumber::ToLongString, {"powers"})
        .Method("ToLossyDouble", &HugeNumber::ToLossyDouble)
        .Method("ToLossyLong", &HugeNumber::ToLossyLong)
        .Method("Round", &HugeNumber::Round)
        .Method("Rounded", &HugeNumber::Rounded);

    // What configuration patches reach of the game controller: its prices and rewards (their
    // fields are marked for scripts where they are registered) and its money.
    engine::Reflect<GameController>("GameController")
        .StaticProperty("Instance", [] { return GameController::Instance(); })
        .Method("AddMoney", &GameController::AddMoney, {"amount"})
        .Method("AddHC", &GameController::AddHC, {"amount"});
}
