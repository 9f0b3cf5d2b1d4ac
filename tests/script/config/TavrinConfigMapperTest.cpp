// The configuration mapper: each binding reads its "DV_" preference and runs its expression
// with the value, which enters the script as one literal and nothing more.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "script/config/TavrinConfigMapper.h"
#include "tests/script/config/ConfigTestSupport.h"

namespace pf::test {
namespace {

class TavrinConfigMapperTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        mapper = engine::GameObject::Create("RemoteConfig")->AddComponent<TavrinConfigMapper>();
        // got is declared as object because the cases store integers, doubles, booleans and
        // strings in it. injected is the tripwire: stored values try to assign it, and it must
        // remain 0.
        Run("var injected = 0; object got = null; var after = 0;");
    }
    TavrinConfigMapper* mapper = nullptr;
};

TEST_F(TavrinConfigMapperTest, ValuesEnterTheirExpressionsAsOneLiteral) {
    // The key's prefix, in either case, picks the literal that replaces $val: S_ a string, B_ a
    // boolean, otherwise a number. An expression without $val, such as "got", is assigned the
    // value instead, and there 8 arrives as an Int64 even under S_.
    struct Case {
        const char* key;
        const char* stored;
        const char* expression;
        const char* got;
    } cases[] = {
        {"price", "25", "got = $val;", "System.Int64 25"},
        {"ratio", "-1.5e2", "got = $val * 2;", "System.Double -300"},
        {"S_name", "Ann \"the farmer\" \\ 1#2", "got = $val;", "System.String Ann \"the farmer\" \\ 1#2"},
        {"s_lower", "x", "got = $val + $val;", "System.String xx"},
        {"B_flag", "  TRUE ", "got = $val;", "System.Boolean True"},
        {"plain", "7", "got", "System.Int64 7"},
        {"S_plain", "8", "got", "System.Int64 8"},
        // Values that would add statements are refused or stay inside their literal.
        {"count", "1; injected = 1", "got = $val;", "null"},
        {"count", "1; GameController.Instance.AddHC(5)", "got = $val;", "null"},
        {"plain", "1; injected = 2", "got", "null"},
        {"B_flag", "true; injected = 3", "got = $val;", "null"},
        {"S_name", "\"; injected = 4; var z = \"", "got = $val;", "System.String \"; injected = 4; var z = \""},
        {"S_name", "\\\"; injected = 5; //", "got = $val;", "System.String \\\"; injected = 5; //"},
        {"S_name", "a\nb", "got = $val;", "System.String a\nb"},
    };
    for (const Case& c : cases) {
        // Without this reset a refused value would leave the previous case's result in got, and
        // the expected "null" could not be told apart from it.
        Run("got = null;");
        engine::Prefs::DeleteAll();
        std::string upper;
        // The cast to unsigned char matters because toupper is undefined for negative values other
        // than EOF.
        for (char ch : std::string(c.key)) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        engine::Prefs::SetString("DV_" + upper, c.stored);
        // A new mapper per case holds just this one binding, so nothing bound for an earlier case
        // runs again.
        auto* fresh = engine::GameObject::Create("Mapper")->AddComponent<TavrinConfigMapper>();
        fresh->Bind(c.key, c.expression);
        engine::ScopedLogCapture quiet;
        fresh->Apply();
        EXPECT_EQ(Var("got"), c.got) << c.key << " " << c.stored;
        // injected is not reset between cases, so a statement that once got through would fail the
        // later cases as well.
        EXPECT_EQ(Text("injected"), "0") << c.stored;
    }
}

TEST_F(TavrinConfigMapperTest, BindingsRunInOrderMissingOnesAreToldAndTheEventFollows) {
    engine::Prefs::SetString("DV_PRICE", "3");
    // The callback is added through the script's Instance, which must be the fixture's mapper for
    // its Apply to raise the event.
    Run("TavrinConfigMapper.Instance.AfterTavrinApply.AddCallback(() => { after = after + 1; });");
    mapper->Bind("Price", "got = $val;");
    mapper->Bind("missing", "got = 99;");
    mapper->Bind("price", "got = got + $val;");  // another key, the same preference
    mapper->Bind("Price", "got = $val * 10;");   // rebinding keeps the first place
    engine::ScopedLogCapture log;
    mapper->Apply();
    // Price runs first with its replaced expression, 3 * 10 = 30, then price adds 3, which gives
    // 33. Had rebinding moved Price to the end, got would be 30. The missing preference skips its
    // binding, so 99 is never assigned.
    EXPECT_EQ(Text("got"), "33");
    EXPECT_TRUE(log.Contains("Applying Tavrin Config"));
    EXPECT_TRUE(log.Contains("Tavrin binding > DV_MISSING not found"));
    EXPECT_TRUE(log.Contains("Tavrin binding > DV_PRICE = 3"));
    EXPECT_EQ(Text("after"), "1");
    mapper->Apply();
    // Bindings and callbacks survive an Apply, so a second one raises the event again.
    EXPECT_EQ(Text("after"), "2");

    // A refused value is told, the other bindings and the event still run.
    engine::Prefs::SetString("DV_PRICE", "1; injected = 1");
    engine::ScopedLogCapture refused;
    mapper->Apply();
    EXPECT_TRUE(refused.Contains("Tavrin binding > DV_PRICE refused", engine::LogLevel::Warning));
    EXPECT_EQ(Text("injected"), "0");
    EXPECT_EQ(Text("after"), "3");
}

}  // namespace
}  // namespace pf::test
