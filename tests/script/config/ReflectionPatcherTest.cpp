// The text patcher: aliases as whole words outside string literals, repeated passes, and the
// huge-number rewrite.
#include <gtest/gtest.h>

#include "script/config/ReflectionPatcher.h"
#include "tests/script/config/ConfigTestSupport.h"

namespace pf::test {
namespace {

class ReflectionPatcherTest : public ConfigTest {};

TEST_F(ReflectionPatcherTest, AliasesExpandAsWholeWordsOutsideStrings) {
    ReflectionPatcher::AddAlias("GC", "GameController.Instance");
    ReflectionPatcher::AddAlias("Shed", "/World0/Section1/Barn");
    // GCX begins like GC but occurs in no input, so its replacement must not turn up in any
    // result.
    ReflectionPatcher::AddAlias("GCX", "never");
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"GC.BikeRentalPrice = 5", "GameController.Instance.BikeRentalPrice = 5"},
        {"GC", "GameController.Instance"},
        {"x = GC;", "x = GameController.Instance;"},
        {"a.GC = 1", "a.GC = 1"},                       // after a point: a member of its own
        {"GCs = 1; myGC = 2; GC_1 = 3", "GCs = 1; myGC = 2; GC_1 = 3"},
        {"s = \"GC\"; t = GC", "s = \"GC\"; t = GameController.Instance"},
        {"s = \"say \\\"GC\\\"\"; GC", "s = \"say \\\"GC\\\"\"; GameController.Instance"},
        {"Shed.Count = 1", "@World0/Section1/Barn.Count = 1"},
        {"(GC)", "(GameController.Instance)"},
    };
    // With false the number rewrite is off and aliases alone are at work. The Shed case shows that
    // a replacement starting with '/' is written with '@' in its place, which makes it a scene
    // object reference.
    for (const Case& c : cases) EXPECT_EQ(ReflectionPatcher::SubstitutesAliases(c.in, false), c.out) << c.in;
}

TEST_F(ReflectionPatcherTest, PassesRepeatUpToElevenAndTheTableCanChange) {
    ReflectionPatcher::AddAlias("A", "B + 1");
    ReflectionPatcher::AddAlias("B", "C");
    // Two passes are needed: A gives "B + 1", then B inside that gives "C + 1".
    EXPECT_EQ(ReflectionPatcher::SubstitutesAliases("x = A", false), "x = C + 1");
    ReflectionPatcher::AddAlias("A", "2");  // replaces, and the cached pattern follows
    EXPECT_EQ(ReflectionPatcher::SubstitutesAliases("x = A", false), "x = 2");
    ReflectionPatcher::ClearAliases();
    // An alias that contains itself would grow forever. Each pass turns the leading G into
    // "G.Next", so G becomes G.Next, then G.Next.Next, and the limit of eleven passes leaves
    // eleven ".Next".
    ReflectionPatcher::AddAlias("G", "G.Next");
    std::string grown = ReflectionPatcher::SubstitutesAliases("G", false);
    size_t nexts = 0;
    for (size_t at = grown.find(".Next"); at != std::string::npos; at = grown.find(".Next", at + 1)) ++nexts;
    EXPECT_EQ(nexts, 11u);
    ReflectionPatcher::ClearAliases();
    EXPECT_EQ(ReflectionPatcher::SubstitutesAliases("x = A", false), "x = A");
}

TEST_F(ReflectionPatcherTest, HugeNumberLiteralsBecomeCallsOutsideStrings) {
    ReflectionPatcher::AddAlias("GC", "GameController.Instance");
    struct Case {
        const char* in;
        bool toCode;
        const char* out;
    } cases[] = {
        {"x = 1.5#3", true, "x = HugeNumber.FromString(\"1.5#3\")"},
        {"x = 12#3", true, "x = HugeNumber.FromString(\"12#3\")"},
        {"f(1,5#3)", true, "f(HugeNumber.FromString(\"1,5#3\"))"},
        {"x = 1.5#3", false, "x = 1.5#3"},
        {"GC.Money = 2#1", true, "GameController.Instance.Money = HugeNumber.FromString(\"2#1\")"},
        // Quoted text stays as written, so a literal cannot close the string around it.
        {"s = \"a 1#2 b\"", true, "s = \"a 1#2 b\""},
        {"s = \"a\" + 1#2", true, "s = \"a\" + HugeNumber.FromString(\"1#2\")"},
        {"x = 1\"5#3", true, "x = 1\"5#3"},
    };
    // In the GC.Money case both rewrites act on one line. In the last case the quote is never
    // closed, so everything after it counts as quoted and 5#3 stays. Point and comma are both
    // taken as decimal marks and copied into the call unchanged.
    for (const Case& c : cases) EXPECT_EQ(ReflectionPatcher::SubstitutesAliases(c.in, c.toCode), c.out) << c.in;
    ReflectionPatcher::ClearAliases();
    // The number rewrite does not depend on the alias table: it still happens when the table is
    // empty.
    EXPECT_EQ(ReflectionPatcher::SubstitutesAliases("x = 1.5#3", true), "x = HugeNumber.FromString(\"1.5#3\")");
}

}  // namespace
}  // namespace pf::test
