// App events to the two receivers, and the publisher's custom events with their exact names
// and attribute payloads.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/prefs/Prefs.h"
#include "monetisation/AnalysticController.h"
#include "monetisation/AnalyticsManager.h"
#include "tests/monetisation/MonetisationTest.h"

using engine::JavaMap;
using engine::ScopedLogCapture;

namespace pf::test {
namespace {

// The manager is initialised by hand, because left alone it waits for a game, as TrackingStartTest
// shows. There is no game or save here; a test that needs one adds it.
class TrackingManagerTest : public MonetisationTest {
protected:
    void SetUp() override {
        MonetisationTest::SetUp();
        tracking = engine::GameObject::Create("TrackingManager")->AddComponent<TrackingManager>();
        tracking->Initialize();
    }
    TrackingManager* tracking = nullptr;
};

TEST_F(TrackingManagerTest, ShortNamesForTheGameAnalyticsService) {
    // Names of up to 16 characters pass unchanged, dashes included. A longer one keeps what
    // follows its last dash, and of that no more than the final 16 characters: the 23 letters
    // after "abc-" become H to W, and the 18 characters of "a-b-short:and:long" become the 14
    // after its second dash.
    const std::pair<std::string, std::string> cases[] = {
        {"BikeTrial:BuyClicked", "Trial:BuyClicked"},
        {"AND_NotifClicked", "AND_NotifClicked"},
        {"abc-ABCDEFGHIJKLMNOPQRSTUVW", "HIJKLMNOPQRSTUVW"},
        {"ab-cd-ef", "ab-cd-ef"},
        {"a-b-short:and:long", "short:and:long"},
        {"MiniGame1:Completed:Cow-x", "x"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(TrackingManager::trim16(name), want) << name;
    // Seventeen dashes are over the limit and nothing follows the last one, so there is no short
    // name to return.
    EXPECT_FALSE(TrackingManager::trim16("-----------------"));
}

TEST_F(TrackingManagerTest, DefaultChannelReachesBothReceiversUnderTheirNames) {
    TrackingManager::LogAppEvent("BikeTrial:BuyClicked", 12.5f);
    TrackingManager::LogAppEvent("MiniGame:Start:Cow");  // 18 characters
    ASSERT_EQ(SocialAppEvents::Received().size(), 2u);
    EXPECT_EQ(SocialAppEvents::Received()[0].name, "BikeTrial:BuyClicked");
    EXPECT_EQ(SocialAppEvents::Received()[0].valueToSum, 12.5f);
    ASSERT_EQ(GameAnalyticsService::Received().size(), 2u);
    EXPECT_EQ(GameAnalyticsService::Received()[0].id, "Trial:BuyClicked");
    EXPECT_EQ(GameAnalyticsService::Received()[0].value, 12.5f);
    EXPECT_EQ(SocialAppEvents::Received()[1].name, "MiniGame:Start:Cow");
    EXPECT_EQ(GameAnalyticsService::Received()[1].id, "niGame:Start:Cow");
    EXPECT_FALSE(GameAnalyticsService::Received()[1].value);
}

TEST_F(TrackingManagerTest, OtherChannelsReachNoReceiverButTheHookHearsThem) {
    std::vector<std::string> heard;
    TrackingManager::OnLogAppEvent.Subscribe(
        [&](const std::string& name, std::optional<float>, const TrackingManager::Dimensions&, TrackingChannel) {
            heard.push_back(name);
        });
    // The same event goes out once on each channel, so three entries prove that the hook runs for
    // all of them while the receivers stay empty: the channel decides on sending, not on
    // notifying.
    for (TrackingChannel c : {TrackingChannel::Firebase, TrackingChannel::Appsflyer, TrackingChannel::Attribution})
        TrackingManager::LogAppEvent("ad_rewarded_shown", std::nullopt, {{"placement", "box_zozi"}}, c);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_TRUE(SocialAppEvents::Received().empty());
    EXPECT_TRUE(GameAnalyticsService::Received().empty());
}

TEST_F(TrackingManagerTest, DimensionsGoToTheSocialServiceAndNoPanelWithoutASave) {
    TrackingManager::LogAppEvent("AND_NotifClicked", std::nullopt, {{"ID", "ID1"}});
    ASSERT_EQ(SocialAppEvents::Received().size(), 1u);
    // With no save there is no panel to add. Comparing the whole map would also catch a stray key.
    EXPECT_EQ(SocialAppEvents::Received()[0].parameters, (std::map<std::string, std::string>{{"ID", "ID1"}}));
}

TEST_F(TrackingManagerTest, EveryEventCarriesThePanelOnceASaveExists) {
    AddGame();
    Step();
    GameManagerBase::Instance()->GetSave()->ABTestPanel = "B";
    // The caller passes its own panel value to show who wins: the save's "B" replaces "old", while
    // ID is kept as given.
    TrackingManager::LogAppEvent("AND_NotifClicked", std::nullopt, {{"ID", "ID1"}, {"panel", "old"}});
    ASSERT_EQ(SocialAppEvents::Received().size(), 1u);
    EXPECT_EQ(SocialAppEvents::Received()[0].parameters, (std::map<std::string, std::string>{{"ID", "ID1"}, {"panel", "B"}}));
}

// Uses the plain base fixture, because the manager has to initialise by itself here.
class TrackingStartTest : public MonetisationTest {};

TEST_F(TrackingStartTest, InitialisesOnceTheGameIsAndReportsThePanel) {
    // The file has to be on disk before AddGame, as the panel "B" comes from it. The stream is a
    // temporary, so it is flushed and closed at the end of this statement.
    std::ofstream(TempDir() / "save.json") << R"({"ABTestPanel":"B","GameSave":{"WorldSaves":[{}]}})";
    auto* tracking = engine::GameObject::Create("TrackingManager")->AddComponent<TrackingManager>();
    RunFor(0.5);
    EXPECT_FALSE(tracking->IsInitialized());
    EXPECT_FALSE(GameAnalyticsService::IsInitialized());

    AddGame();
    Step(2);
    EXPECT_TRUE(tracking->IsInitialized());
    EXPECT_TRUE(GameAnalyticsService::IsInitialized());
    EXPECT_EQ(SocialAppEvents::Activations(), 1);
    std::vector<std::string> names;
    for (const auto& e : SocialAppEvents::Received()) {
        names.push_back(e.name);
        EXPECT_EQ(e.parameters.at("panel"), "B");
    }
    // The test sends no events itself, so both come from start-up. Comparing vectors fixes their
    // order too.
    EXPECT_EQ(names, (std::vector<std::string>{"RefreshPanel", "JoinPanel"}));
}

TEST_F(TrackingManagerTest, AFailingListenerDoesNotStopTheEvent) {
    TrackingManager::OnLogAppEvent.Subscribe(
        [](const std::string&, std::optional<float>, const TrackingManager::Dimensions&, TrackingChannel) {
            throw std::runtime_error("listener broke");
        });
    ScopedLogCapture log;
    // The listener's exception must not leave LogAppEvent: it ends up as an error in the log, and
    // the event still reaches both receivers once.
    TrackingManager::LogAppEvent("RefreshPanel");
    EXPECT_TRUE(log.Contains("listener broke", engine::LogLevel::Error));
    EXPECT_EQ(SocialAppEvents::Received().size(), 1u);
    EXPECT_EQ(GameAnalyticsService::Received().size(), 1u);
}

TEST_F(TrackingManagerTest, ANameWithoutShortFormReachesNeitherReceiver) {
    ScopedLogCapture log;
    // Twenty dashes give no short name. The social service takes full names, yet it gets nothing
    // either, so the lack of a short form drops the event before any send and leaves one logged
    // error.
    TrackingManager::LogAppEvent("--------------------");
    EXPECT_TRUE(SocialAppEvents::Received().empty());
    EXPECT_TRUE(GameAnalyticsService::Received().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(TrackingManagerTest, AnalyticsSwitchedOffSendsNothing) {
    TrackingManager::UseAnalytics = false;
    ScopedLogCapture log;
    TrackingManager::LogAppEvent("RefreshPanel");
    // The switch has to cover level progression as well as app events, hence this second call.
    TrackingManager::TrackStartLevelGAProgression(3);
    EXPECT_TRUE(log.Contains("No Event Data Sent, player chose to not use Analytics"));
    EXPECT_TRUE(SocialAppEvents::Received().empty());
    EXPECT_TRUE(GameAnalyticsService::Received().empty());
}

TEST_F(TrackingManagerTest, ResumeActivatesTheSocialServiceAgain) {
    // Initialising activates the service too, so the test compares with a count taken here instead
    // of a fixed number.
    const int before = SocialAppEvents::Activations();
    engine::Application::Pause(true);
    EXPECT_EQ(SocialAppEvents::Activations(), before);
    engine::Application::Pause(false);
    EXPECT_EQ(SocialAppEvents::Activations(), before + 1);
}

TEST_F(TrackingManagerTest, WithoutTheManagerOnlyTheSocialServiceHearsEvents) {
    // The frame after Destroy lets the removal finish before the event is sent. LogAppEvent is
    // static, so it still runs and reaches the social service without an instance.
    engine::Object::Destroy(tracking->gameObject());
    Step();
    TrackingManager::LogAppEvent("RefreshPanel");
    EXPECT_EQ(SocialAppEvents::Received().size(), 1u);
    EXPECT_TRUE(GameAnalyticsService::Received().empty());
}

TEST_F(TrackingManagerTest, DesignEventsGoNowhere) {
    AnalyticsManager::TrackDesignEvent("PiggyBank:Opened", 3);
    AnalyticsManager::TrackAttributionEvent("anything", {{"a", "b"}});
    EXPECT_TRUE(GameAnalyticsService::Received().empty());
    EXPECT_TRUE(SimulatedVornSdk::Calls().empty());
}

class AnalysticControllerTest : public MonetisationTest {
protected:
    // The custom events sent since the last call.
    std::vector<SimulatedVornSdk::CustomEvent> Sent() {
        // The copy has to be made before the record is cleared. Clearing on each read lets a test
        // expect an exact count from its latest step alone.
        auto events = SimulatedVornSdk::CustomEvents();
        SimulatedVornSdk::ClearCalls();
        return events;
    }
};

// Label and attributes are optional so that an event sent without them is told apart from one with
// an empty label or map.
struct CustomEventCase {
    const char* name;
    std::function<void()> send;
    const char* id;
    std::optional<std::string> label;
    std::optional<JavaMap> attributes;
    const char* logLine;
};

TEST_F(AnalysticControllerTest, CustomEventsCarryTheirExactNamesAndPayloads) {
    const CustomEventCase cases[] = {
        {"home", [] { AnalysticController::OnHome(); }, "app_home_show", {}, {}, "--OnHome "},
        {"loading", [] { AnalysticController::OnLoading(); }, "app_loading_show", {}, {}, "--OnLoading "},
        {"in_game", [] { AnalysticController::OnInGame(AnalysticController::EggEventName, 1); }, "self_InGame", {},
         JavaMap{{"egg", "1"}}, "--OnInGame egg,1"},
        {"map", [] { AnalysticController::OnSelfMap(AnalysticController::MapUnlockEventName, 3); }, "self_map", {},
         JavaMap{{"map", "3"}}, "--self_map"},
        {"vehicle", [] { AnalysticController::OnSelfVehicle(3); }, "self_vehicle", {}, JavaMap{{"Buy", "3"}},
         "--self_vehicle 3"},
        {"map_click", [] { AnalysticController::OnSelfMapClick(); }, "self_mapClick", std::string("1"), {},
         "--self_mapClick "},
        {"world", [] { AnalysticController::OnSelfWorldClick(); }, "self_world", std::string("1"), {}, "--self_world "},
        {"world_switch", [] { AnalysticController::OnSelfWorldSwitchClick(2); }, "self_clickWorld", std::string("2"), {},
         "--self_clickWorld 2"},
        {"buy_prop", [] { AnalysticController::OnSelfBuyProp("Bike"); }, "self_buyProp", {}, JavaMap{{"Bike", "1"}},
         "--self_buyProp "},
    };
    for (const auto& c : cases) {
        // A new capture in each pass, together with Sent emptying the record, keeps a row from
        // passing on the log line or event of the one before. The blanks that end some expected
        // log lines are part of the text compared.
        ScopedLogCapture log;
        c.send();
        auto sent = Sent();
        ASSERT_EQ(sent.size(), 1u) << c.name;
        EXPECT_EQ(sent[0].id, c.id) << c.name;
        EXPECT_EQ(sent[0].label, c.label) << c.name;
        EXPECT_EQ(sent[0].attributes, c.attributes) << c.name;
        EXPECT_TRUE(log.Contains(c.logLine)) << c.name;
    }
}

TEST_F(AnalysticControllerTest, HomeIsReportedWhenTheControllerStarts) {
    engine::GameObject::Create("Analytics")->AddComponent<AnalysticController>();
    Step();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, "app_home_show");
}

TEST_F(AnalysticControllerTest, CountersStartAtOneAndSurviveARestart) {
    // A reporter reads the count, raises it, then reports what it read.
    auto reportEgg = [] {
        const int n = AnalysticController::EggAmount();
        AnalysticController::SetEggAmount(n + 1);
        AnalysticController::OnInGame(AnalysticController::EggEventName, n);
    };
    // The first call reads the default 1, stores 2 and reports 1. After Close the stored 2 is read
    // back, so the second call reports 2 rather than starting over.
    reportEgg();
    EXPECT_EQ(engine::Prefs::GetInt("EggAmount"), 2);
    engine::Prefs::Close();
    reportEgg();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].attributes, (JavaMap{{"egg", "1"}}));
    EXPECT_EQ(sent[1].attributes, (JavaMap{{"egg", "2"}}));
    EXPECT_EQ(AnalysticController::RainAmount(), 1);
}

TEST_F(AnalysticControllerTest, EachIslandIsReportedOnceWithItsCount) {
    int raised = 0;
    AnalysticController::OnUnlockSectionEvent.Subscribe([&] { ++raised; });
    // The first two names count: "Section_" followed by a number alone. The others have a further
    // suffix, no underscore or a different prefix, and neither send nor raise the event.
    for (const char* section : {"Section_13", "Section_1", "Section_13_b", "Section1", "Other_1"})
        AnalysticController::TrySendUnlockIsland(section);
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].attributes, (JavaMap{{"island", "1"}}));
    // The number sent is a running count, not the section's own: Section_13 is island 1 and
    // Section_1 is island 2. The counter then stands at 3, ready for the next.
    EXPECT_EQ(sent[1].attributes, (JavaMap{{"island", "2"}}));
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(AnalysticController::IslandAmount(), 3);
    // The event is static and its subscriber holds a reference to the local raised, so it must be
    // removed before this function returns.
    AnalysticController::OnUnlockSectionEvent.Clear();
}

}  // namespace
}  // namespace pf::test
