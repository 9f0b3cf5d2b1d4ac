/*
 * Checks the debug panel, which builds pages of options from reflected types and reads and writes
 * the live object behind them. Registration decides which members appear, in which order and with
 * which widget; a page then passes values through the registered fields, getters and setters. The
 * tests look at the object rather than the page to prove that a write arrived. They also cover
 * refused values, buttons, and a page whose scene object has been destroyed. The panel and the
 * type registry are shared by the process, so types are registered once and pages are cleared
 * around each test.
 */
#include <gtest/gtest.h>

#include "engine/console/DebugPanel.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

enum class Weather { Sunny, Rain, Snow };

// An options object of the kind the game puts on the panel.
struct Options {
    bool HideUi = false;
    int Coins = 0;
    float CameraZ = 1.0f;
    Weather Sky = Weather::Sunny;
    std::string Motto = "grow";
    int Hidden = 7;  // not for the panel
    // Written by SetCameraZ and not registered, so a change here proves that the setter ran and
    // the field was not written directly.
    float appliedDepth = -20.0f;
    int coinsSet = 0;
    int unlocked = 0;

    float GetCameraZ() const { return CameraZ; }
    // A setter that acts, as the debug options' do.
    void SetCameraZ(float v) {
        CameraZ = v;
        appliedDepth = v * -20.0f;
    }
    int GetCoins() const { return 0; }  // always shows 0
    // Leaves Coins alone and records the amount in thousands, so 5 entered on the panel is seen
    // here as 5000.
    void SetCoins(int v) { coinsSet = v * 1000; }
    int Version() const { return 3; }
    void UnlockAll() { ++unlocked; }
};

// Stands behind the static property below. It belongs to no object, so SetUp has to set it back to
// true after a test that changed it.
bool rainAllowed = true;

// A scene component, needed for the page whose target can be destroyed.
class Gauge : public Behaviour {
public:
    float Level = 0.5f;
};

// The registry lasts for the whole process while SetUp runs for each test, hence the guard against
// registering twice.
void RegisterTestTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Reflect<Weather>("Test.Weather").Constant("Sunny", Weather::Sunny).Constant("Rain", Weather::Rain).Constant("Snow", Weather::Snow);
    // The order of this chain is the order on the page. Hidden lacks the DebugPanel flag and
    // UnlockAll is a method, so a new page shows neither until it is asked for by name.
    Reflect<Options>("Test.Options")
        .Field("HideUi", &Options::HideUi, SceneData | DebugPanel)
        .Property("Coins", &Options::GetCoins, &Options::SetCoins, DebugPanel)
        .Property("CameraZ", &Options::GetCameraZ, &Options::SetCameraZ, DebugPanel)
        .Field("Sky", &Options::Sky, SceneData | DebugPanel)
        .Field("Motto", &Options::Motto, SceneData | DebugPanel)
        .Field("Hidden", &Options::Hidden)
        .Property("Version", &Options::Version, DebugPanel)
        .StaticProperty("CanShowRain", [] { return rainAllowed; }, [](bool v) { rainAllowed = v; }, DebugPanel)
        .Method("UnlockAll", &Options::UnlockAll);
    Reflect<Gauge>("Test.Gauge").Base<Behaviour>().Field("Level", &Gauge::Level, SceneData | DebugPanel);
}

class DebugPanelTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        DebugPanel::Clear();
        rainAllowed = true;
    }
    void TearDown() override {
        // Pages refer to `options`, which is destroyed together with the fixture.
        DebugPanel::Clear();
        EngineTest::TearDown();
    }
    Options options;
};

TEST_F(DebugPanelTest, APageListsTheDebugMembersInOrderWithAWidgetForEachType) {
    DebugPage& page = DebugPanel::AddPage("Options", options);
    std::vector<std::string> names;
    std::vector<DebugOptionKind> kinds;
    for (const auto& o : page.Options()) {
        names.push_back(o.Name);
        kinds.push_back(o.Kind);
    }
    // Seven names: Hidden and UnlockAll are missing, while the static property stands in line with
    // the members of the object.
    EXPECT_EQ(names, (std::vector<std::string>{"HideUi", "Coins", "CameraZ", "Sky", "Motto", "Version", "CanShowRain"}));
    // The widget follows the type of the value, except that Version has no setter and is therefore
    // read-only although it is an int.
    EXPECT_EQ(kinds, (std::vector<DebugOptionKind>{DebugOptionKind::Bool, DebugOptionKind::Int, DebugOptionKind::Float,
                                                   DebugOptionKind::Enum, DebugOptionKind::Text,
                                                   DebugOptionKind::ReadOnly, DebugOptionKind::Bool}));
    EXPECT_EQ(page.Find("Sky")->EnumNames, (std::vector<std::string>{"Sunny", "Rain", "Snow"}));
    // The same address: the reference AddPage returns is the page the panel keeps, so later
    // changes through it take effect.
    EXPECT_EQ(DebugPanel::FindPage("Options"), &page);
}

TEST_F(DebugPanelTest, OptionsReadAndWriteThroughTheRegistryAndSettersAct) {
    DebugPage& page = DebugPanel::AddPage("Options", options);
    // These calls change entries the page already has: Option sets category and label, and Slider
    // also turns the float entry into a slider with a range.
    page.Option("HideUi", "UI设置", "是否隐藏主界面的常驻按钮")
        .Slider("CameraZ", 0, 2, "摄像机", "设置摄像机距离1")
        .Option("Coins", "金币", "设置金币");
    EXPECT_EQ(page.Find("HideUi")->Category, "UI设置");
    EXPECT_EQ(page.Find("HideUi")->Label, "是否隐藏主界面的常驻按钮");
    EXPECT_EQ(page.Find("CameraZ")->Kind, DebugOptionKind::Slider);
    EXPECT_FLOAT_EQ(page.Find("CameraZ")->Max, 2.0f);

    EXPECT_TRUE(page.Set("HideUi", Value::Bool(true)));
    EXPECT_TRUE(options.HideUi);
    // The int is converted for the float property and goes through SetCameraZ: 2 * -20 = -40.
    EXPECT_TRUE(page.Set("CameraZ", Value::Int32(2)));
    EXPECT_FLOAT_EQ(options.appliedDepth, -40.0f);
    // The coins field shows 0 and sets the balance in thousands.
    EXPECT_TRUE(page.SetFromText("Coins", "5"));
    EXPECT_EQ(options.coinsSet, 5000);
    EXPECT_EQ(page.GetText("Coins"), "0");
    EXPECT_TRUE(page.SetFromText("Sky", "Snow"));
    EXPECT_EQ(options.Sky, Weather::Snow);
    // A number written to a text option is stored as its text.
    EXPECT_TRUE(page.Set("Motto", Value::Int32(42)));
    EXPECT_EQ(options.Motto, "42");
    // The write goes through the lambda to the global, and Get reads it back from there.
    EXPECT_TRUE(page.Set("CanShowRain", Value::Bool(false)));
    EXPECT_FALSE(rainAllowed);
    EXPECT_EQ(page.Get("CanShowRain").AsBool(), false);
}

TEST_F(DebugPanelTest, AValueThatDoesNotFitChangesNothing) {
    DebugPage& page = DebugPanel::AddPage("Options", options);
    ScopedLogCapture log;
    // Four ways to be refused: text that is no number, an unknown enum name, a property without a
    // setter, and an unknown option. Each returns false, and together they log at least four
    // warnings.
    EXPECT_FALSE(page.SetFromText("Coins", "lots"));
    EXPECT_FALSE(page.SetFromText("Sky", "Hail"));
    EXPECT_FALSE(page.Set("Version", Value::Int32(9)));
    EXPECT_FALSE(page.Set("Nothing", Value::Int32(9)));
    EXPECT_EQ(options.coinsSet, 0);
    EXPECT_EQ(options.Sky, Weather::Sunny);
    EXPECT_GE(log.Count(LogLevel::Warning), 4);
    // Members not flagged for the panel can still be asked for by name; unknown ones cannot.
    page.Option("Hidden", "", "");
    EXPECT_NE(page.Find("Hidden"), nullptr);
    page.Option("Missing", "", "");
    EXPECT_EQ(page.Find("Missing"), nullptr);
}

TEST_F(DebugPanelTest, ButtonsRunActionsAndMethods) {
    DebugPage& page = DebugPanel::AddPage("Options", options);
    int pressed = 0;
    // Button runs the function it is given; MethodButton looks up a registered method by name and
    // calls it on the object of the page.
    page.Button("SetGiftTime", [&] { ++pressed; }, "礼物时间设成10秒");
    page.MethodButton("UnlockAll", "解锁所有岛屿");
    EXPECT_EQ(page.Find("SetGiftTime")->Label, "礼物时间设成10秒");
    EXPECT_EQ(page.Find("UnlockAll")->Kind, DebugOptionKind::Button);
    EXPECT_TRUE(page.Press("SetGiftTime"));
    EXPECT_TRUE(page.Press("UnlockAll"));
    EXPECT_TRUE(page.Press("UnlockAll"));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(options.unlocked, 2);
    // HideUi exists but is no button, so pressing it is refused.
    EXPECT_FALSE(page.Press("HideUi"));
}

TEST_F(DebugPanelTest, APageOnASceneObjectGoesQuietWhenTheObjectIsDestroyed) {
    Gauge* gauge = GameObject::Create("Gauge")->AddComponent<Gauge>();
    DebugPage& page = DebugPanel::AddPage("Gauge", *gauge);
    // The type's own members and its bases' (none flagged there).
    ASSERT_EQ(page.Options().size(), 1u);
    EXPECT_TRUE(page.Set("Level", Value::Double(0.25)));
    EXPECT_FLOAT_EQ(gauge->Level, 0.25f);
    // Destroys the component along with its object, so `gauge` must not be used from here on; the
    // remaining checks go through the page.
    Object::DestroyImmediate(gauge->gameObject());
    EXPECT_FALSE(page.IsAlive());
    // A page without its target answers with an empty value and refuses writes rather than
    // touching the dead object.
    EXPECT_TRUE(page.Get("Level").IsNone());
    ScopedLogCapture log;
    EXPECT_FALSE(page.Set("Level", Value::Double(1)));
}

}  // namespace
