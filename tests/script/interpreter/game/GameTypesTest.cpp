// The game types scripts reach: HugeNumber, as the configuration patcher writes it.
#include "core/HugeNumber.h"
#include "core/ScriptTypes.h"
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

class GameTypesTest : public ScriptTestBase {
protected:
    void SetUp() override {
        ScriptTestBase::SetUp();
        // HugeNumber must be registered before a script names it, so this comes ahead of every
        // test body.
        RegisterScriptGameTypes();
    }
};

// The part after # is an exponent in steps of a thousand: 1500 is held with exponent 1, and 2#1 is
// 2000, just above 1999. In the last row b is a copy, so adding to it leaves a at 5.
TEST_F(GameTypesTest, HugeNumbersFromScripts) {
    const Case cases[] = {
        {"var h = HugeNumber.FromString(\"1.5#3\"); var r = h.ToPreciseString();", "r", "System.String 1.5#3"},
        {"var r = HugeNumber.FromString(\"nonsense\");", "r", "null"},
        {"HugeNumber h = 1500; var r = h.exponent;", "r", "System.UInt64 1"},
        {"var r = (HugeNumber.FromString(\"2#1\") * 3).ToPreciseString();", "r", "System.String 6#1"},
        {"var r = HugeNumber.FromString(\"2#1\") > 1999;", "r", "System.Boolean True"},
        {"HugeNumber a = 5; HugeNumber b = a; b = b + 1; var r = a.mantis;", "r", "System.Double 5"},
    };
    engine::ScopedLogCapture quiet;
    CheckAll(cases);
}

}  // namespace
}  // namespace pf::test
