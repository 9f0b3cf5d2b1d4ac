// The game manager frame: start-up order, the first record, the A/B panel, the rating prompt,
// resume and the save console commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/JSONUtils.h"
#include "engine/json/File.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Clock.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/AdsManager.h"
#include "monetisation/TrackingManager.h"
#include "tests/core/frame/FrameTestSupport.h"
#include "tests/support/EngineTest.h"

namespace fs = std::filesystem;
using engine::Clock;
using engine::Console;
using engine::DateTime;
using pf::test::FrameEvents;

namespace {

// Runs the frame on a scene built in code. The tracking event, the console and the scene loader
// outlive a test, so SetUp takes them over and TearDown gives them back before the base class ends
// the engine.
class GameManagerTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FrameEvents().clear();
        Console::Clear();
        TrackingManager::OnLogAppEvent.Clear();
        // The handler holds this fixture's address, so TearDown must clear the event before the
        // fixture is gone.
        TrackingManager::OnLogAppEvent.Subscribe([this](const std::string& name, std::optional<float>,
                                            const TrackingManager::Dimensions& dims, TrackingChannel channel) {
            // An event becomes one line: its name, then " key=value" for each dimension, then "
            // !default" when it went to another channel. RefreshPanel with the dimension RPanel
            // set to C reads "RefreshPanel RPanel=C".
            std::string line = name;
            for (const auto& [k, v] : dims) line += " " + k + "=" + v;
            if (channel != TrackingChannel::Default) line += " !default";
            appEvents.push_back(line);
        });
        // Whatever scene is asked for, the frame scene is built again. The commands that start
        // over load a scene, and so get a new manager without a scene file.
        engine::SceneManager::Instance().SetLoader([](engine::Scene&, const std::string&) {
            pf::test::BuildFrameScene();
            return true;
        });
    }
    void TearDown() override {
        // Puts back loading from scene files for the tests that follow in this process.
        engine::SceneManager::Instance().SetLoader(
            [](engine::Scene& scene, const std::string& name) { return engine::SceneFile::LoadInto(scene, name); });
        TrackingManager::OnLogAppEvent.Clear();
        Console::Clear();
        EngineTest::TearDown();
    }

    // The manager in charge now. After a command that starts over it is a different object from
    // the one Start() returned.
    pf::test::TestGameManager* Game() { return dynamic_cast<pf::test::TestGameManager*>(GameManagerBase::Instance()); }
    pf::test::FrameScene Start(bool soundOn = true, bool musicOn = true) {
        auto scene = pf::test::BuildFrameScene(soundOn, musicOn);
        Step();
        return scene;
    }
    bool Exists(const std::string& name) { return fs::exists(TempDir() / name); }
    std::string Text(const std::string& name) {
        return engine::ReadTextFile((TempDir() / name).string()).value_or("<none>");
    }

    std::vector<std::string> appEvents;
};

TEST_F(GameManagerTest, AFirstStartMakesANewRecordAndWritesNothingUntilSaved) {
    // Sound off and music on: with different values, a record that mixed the two up would fail.
    auto scene = Start(false, true);
    ASSERT_TRUE(scene.game->Save);
    EXPECT_FALSE(scene.game->Save->SoundActive);
    EXPECT_TRUE(scene.game->Save->MusicActive);
    // The static accessor must hand out the very object the manager holds, not a copy.
    EXPECT_EQ(GameManager<FarmSave>::GameSave(), scene.game->Save->GameSave);
    // Thirty frames of play leave no file, so start-up and play alone do not write a fresh record.
    Step(30);
    EXPECT_FALSE(Exists("save.json"));

    scene.game->SaveGame();
    ASSERT_TRUE(Exists("save.json"));
    // Read back from disk, since the record in memory would look right even if the wrong value had
    // been written.
    auto written = JSONUtils::LoadJson<GenericGameSave<FarmSave>>("save.json");
    ASSERT_TRUE(written);
    EXPECT_FALSE(written->SoundActive);
}

TEST_F(GameManagerTest, StartUpRunsInOnePassAndHidesTheLoadingScreenAtTheEndOfThatFrame) {
    auto scene = pf::test::BuildFrameScene();
    EXPECT_FALSE(GameManagerBase::IsGameInitialized());
    Step();
    // The order is the point. OnInitialized already finds the game marked as initialized, but the
    // console commands come later, and so does the interface's own Initialize. "late" is the
    // probe's LateUpdate, so the loading screen is hidden after the late updates of the same
    // single frame.
    EXPECT_EQ(FrameEvents(), (std::vector<std::string>{"ui:green", "ui:show", "game:initialized yes no-commands",
                                                       "ui:initialize", "late", "ui:hide"}));
    EXPECT_TRUE(GameManagerBase::IsGameInitialized());
    EXPECT_TRUE(scene.ui->IsInitialized());
#ifdef PF_DEV_TOOLS
    EXPECT_TRUE(Console::Has("DumpSave") && Console::Has("LoadSave") && Console::Has("ResetSave") &&
                Console::Has("SetPanel") && Console::Has("TryAskPushNotifications"));
#endif
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::Screen::NeverSleep);
    EXPECT_EQ(scene.game->Loads, 2);

    // The destruction has taken effect once the next Step is over. The commands must go with the
    // manager they act on, and Instance() must be null again.
    engine::Object::Destroy(scene.game->gameObject());
    Step();
    EXPECT_FALSE(Console::Has("DumpSave"));
    EXPECT_EQ(GameManagerBase::Instance(), nullptr);
}

TEST_F(GameManagerTest, InterstitialPlacementsMatchThePatternAnywhere) {
    auto scene = Start();
    // The default pattern accepts any of these names, the empty one and one outside ASCII
    // included.
    for (const char* name : {"", "level_win", "activity_fail", "广告"}) EXPECT_TRUE(scene.game->ShouldISBeDisplayed(name));

    auto other = pf::test::BuildFrameScene();
    // Set before the first Step, so that start-up already finds this pattern.
    other.game->ISRegexPattern = "^level_";
    Step();
    EXPECT_TRUE(other.game->ShouldISBeDisplayed("level_win"));
    EXPECT_FALSE(other.game->ShouldISBeDisplayed("box_zozi"));

    engine::ScopedLogCapture log;
    other.game->ISRegexPattern = "(";
    // Called by hand to take up the changed pattern. "(" is no valid expression: it is logged,
    // nothing is thrown, and from then on a placement is refused that the earlier pattern let
    // through.
    other.game->OnInitialized();
    EXPECT_FALSE(other.game->ShouldISBeDisplayed("level_win"));
    EXPECT_TRUE(log.Contains("is not valid"));
}

// Each call of TrackPanel with a panel set sends RefreshPanel. JoinPanel is sent only when the
// panel differs from the one last joined, which is then remembered in the save.
TEST_F(GameManagerTest, ThePanelIsReportedAndJoinedOnce) {
    auto scene = Start();
    auto& save = *scene.game->Save;
    scene.game->TrackPanel();
    EXPECT_TRUE(appEvents.empty());  // "NotSet"

    save.ABTestPanel = "B";
    // Joined to A but now on B: the first call sends both events and records B, so the second call
    // finds them equal and sends RefreshPanel alone.
    save.joinedABTestPanel = "A";
    scene.game->TrackPanel();
    EXPECT_EQ(appEvents, (std::vector<std::string>{"RefreshPanel", "JoinPanel"}));
    EXPECT_EQ(save.joinedABTestPanel, "B");
    appEvents.clear();
    scene.game->TrackPanel();
    EXPECT_EQ(appEvents, std::vector<std::string>{"RefreshPanel"});

    appEvents.clear();
    // An empty reported panel counts as none and adds no dimension; "C" adds RPanel=C.
    scene.game->Reported = "";
    scene.game->TrackPanel();
    scene.game->Reported = "C";
    scene.game->TrackPanel();
    EXPECT_EQ(appEvents, (std::vector<std::string>{"RefreshPanel", "RefreshPanel RPanel=C"}));
    // The joined panel was changed in the record only; TrackPanel does not write the file itself.
    EXPECT_FALSE(Exists("save.json"));
}

TEST_F(GameManagerTest, TheRatingPromptWaitsForEveryCondition) {
    auto scene = Start();
    auto& save = *scene.game->Save;
    const std::string version = engine::Application::Version();
    // Sets up a state in which the prompt may show. The times lie just past their limits: 16
    // minutes passes where 14 fails, and 25 hours passes where 23 fails.
    auto ready = [&] {
        save.LastReviewedVersion.reset();
        save.InstallTime = DateTime::UtcNow().AddMinutes(-16);
        save.LastReviewTime = DateTime::UtcNow().AddHours(-25);
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    };
    // The length of the run counts too, so without this the cases would be refused for that and
    // not for what they spoil.
    Clock::Advance(4 * 60);  // four minutes into the run
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"this version was rated", [&] { save.LastReviewedVersion = version; }},
        {"installed 14 min ago", [&] { save.InstallTime = DateTime::UtcNow().AddMinutes(-14); }},
        {"asked 23 h ago", [&] { save.LastReviewTime = DateTime::UtcNow().AddHours(-23); }},
        {"offline",
         [&] { engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable); }},
    };
    for (const auto& c : cases) {
        // Has to come before each spoil: it undoes the previous case, and also the review time
        // that the forced prompt has just set.
        ready();
        c.spoil();
        EXPECT_FALSE(scene.game->TryShowingRating(false)) << c.what;
        EXPECT_TRUE(scene.game->TryShowingRating(true)) << c.what << " (forced)";
    }
    // Four cases with one forced prompt each; the refused calls opened none.
    EXPECT_EQ(scene.game->RatingOpens, 4);

    FrameEvents().clear();
    ready();
    // The forced prompts may have saved already, so the file is removed to prove that this
    // unforced prompt writes it.
    fs::remove(TempDir() / "save.json");
    EXPECT_TRUE(scene.game->TryShowingRating(false));
    // An exact match is expected, so the test clock must stand still between the prompt and this
    // line.
    EXPECT_EQ(save.LastReviewTime, DateTime::UtcNow());
    EXPECT_EQ(FrameEvents(), std::vector<std::string>{"ui:rating |Do you like " + engine::Application::ProductName() +
                                                      "?|Yes|No"});
    EXPECT_TRUE(Exists("save.json"));
    EXPECT_EQ(scene.ui->RatingCallback != nullptr, true);
    // Accepting records the running version, saves at once and reports the closing. The recorded
    // version then blocks the next prompt that is not forced.
    scene.ui->RatingCallback(true);
    EXPECT_EQ(save.LastReviewedVersion, version);
    EXPECT_EQ(JSONUtils::LoadJson<GenericGameSave<FarmSave>>("save.json")->LastReviewedVersion, version);
    EXPECT_EQ(scene.game->RatingCloses, 1);
    EXPECT_FALSE(scene.game->TryShowingRating(false));  // rated now
}

// Uses the rating prompt as a gauge of the run's age: the prompt is refused early in a run, so a
// refusal right after a resume shows that the run was started again.
TEST_F(GameManagerTest, TheRunStartsAgainOnResumeOnlyOutsideAnAd) {
    auto scene = Start();
    auto& save = *scene.game->Save;
    save.InstallTime = DateTime::UtcNow().AddDays(-2);
    save.ABTestPanel = "A";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Clock::Advance(10 * 60);

    scene.game->OnApplicationPause(false);  // no ad layer: the run goes on
    // Start() sent nothing because the panel was "NotSet" then, so both events come from this
    // resume.
    EXPECT_EQ(appEvents, (std::vector<std::string>{"RefreshPanel", "JoinPanel"}));
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
    // Coming back from a rewarded ad is no new run: the ten minutes still count, and the prompt
    // shows.
    ads->_isInRewarded = true;
    scene.game->OnApplicationPause(false);
    EXPECT_TRUE(scene.game->TryShowingRating(false));

    // The prompt above set the review time to now. Unless that is cleared, the refusal below could
    // come from the wait between prompts and prove nothing about the run.
    save.LastReviewTime = DateTime::MinValue();
    ads->_isInRewarded = false;
    scene.game->OnApplicationPause(false);
    EXPECT_FALSE(scene.game->TryShowingRating(false));  // a new run began just now
    Clock::Advance(4 * 60);
    EXPECT_TRUE(scene.game->TryShowingRating(false));
}

// The save commands exist in builds with the developer tools.
#ifdef PF_DEV_TOOLS
TEST_F(GameManagerTest, DumpSaveLogsTheSaveAndWritesAPlainFileName) {
    // Without a name the save goes to the log, with a name to that file in the save folder.
    // Neither writes save.json.
    auto scene = Start();
    scene.game->Save->GameSave->HCBalance = 321;
    {
        engine::ScopedLogCapture log;
        ASSERT_TRUE(Console::Execute("DumpSave"));
        EXPECT_TRUE(log.Contains("\"HCBalance\":321"));
    }
    engine::ScopedLogCapture log;
    ASSERT_TRUE(Console::Execute("DumpSave copy.json"));
    EXPECT_TRUE(log.Contains("Saved to " + (TempDir() / "copy.json").string()));
    EXPECT_EQ(Text("copy.json"), JSONUtils::ToJson(*scene.game->Save));
    EXPECT_FALSE(Exists("save.json"));
}

TEST_F(GameManagerTest, FileNamesOutsideTheSaveFolderAreRefused) {
    auto scene = Start();
    const fs::path outside = TempDir() / "outside.json";
    ASSERT_TRUE(JSONUtils::SaveJson(*scene.game->Save, "outside.json"));
    fs::create_directory(TempDir() / "sub");
    // Only a bare file name is accepted. Separators of both kinds are refused, and so is any ".."
    // in the name, which is why "x..json" fails although it would stay in the folder.
    for (const char* name : {"../outside.json", "sub/x.json", "/etc/passwd", "..", ".", "a\\b.json", "x..json"}) {
        engine::ScopedLogCapture log;
        Console::Execute(std::string("LoadSave \"") + name + "\"");
        Console::Execute(std::string("DumpSave \"") + name + "\"");
        // One warning from LoadSave and one from DumpSave, so neither command lets the name
        // through in silence.
        EXPECT_EQ(log.Sink().Count(engine::LogLevel::Warning), 2) << name;
        EXPECT_TRUE(log.Contains("File must be a file name under " + TempDir().string())) << name;
    }
    EXPECT_FALSE(Exists("sub/x.json"));
    EXPECT_FALSE(Exists("save.json"));

    engine::ScopedLogCapture log;
    Console::Execute("LoadSave");
    EXPECT_TRUE(log.Contains("File must be a file name under " + TempDir().string()));
    Console::Execute("LoadSave missing.json");
    // A well-formed name gets past the name check and fails with a message of its own when the
    // file is not there.
    EXPECT_TRUE(log.Contains((TempDir() / "missing.json").string() + " does not exists."));
    EXPECT_EQ(GameManagerBase::Instance(), scene.game);
}

TEST_F(GameManagerTest, LoadSaveReplacesTheSaveAndStartsOver) {
    auto scene = Start();
    GenericGameSave<FarmSave> other;
    other.GameSave->HCBalance = 555;
    // A save time three days old shows up any rewriting: if the command stamped the world with the
    // present time, the two files would differ below.
    other.GameSave->GetWorldSave(0, true)->LastSavedTime = DateTime::Now().AddDays(-3);
    ASSERT_TRUE(JSONUtils::SaveJson(other, "other.json"));
    ASSERT_TRUE(Console::Execute("LoadSave other.json"));
    EXPECT_EQ(Text("save.json"), Text("other.json"));  // written as read
    // The scene is loaded again over the next frames. After that scene.game points to a destroyed
    // object and may be compared but not followed.
    Step(2);
    auto* again = Game();
    ASSERT_TRUE(again);
    EXPECT_NE(again, scene.game);
    EXPECT_EQ(again->Save->GameSave->HCBalance, 555);
    EXPECT_TRUE(GameManagerBase::IsGameInitialized());
}

TEST_F(GameManagerTest, SetPanelAndResetSaveSaveThenStartOver) {
    auto scene = Start();
    // Changed in memory only. It can reach the new manager in one way: SetPanel saves the record
    // before it starts over.
    scene.game->Save->GameSave->HCBalance = 99;
    scene.game->Save->GameSave->GetWorldSave(0, true);
    ASSERT_TRUE(Console::Execute("SetPanel B"));
    Step(2);
    ASSERT_TRUE(Game() && Game() != scene.game);
    EXPECT_EQ(Game()->Save->ABTestPanel, "B");
    EXPECT_EQ(Game()->Save->GameSave->HCBalance, 99);

    ASSERT_TRUE(Console::Execute("ResetSave"));
    Step(2);
    // Both values are back at those of a new record, so ResetSave drops the panel along with the
    // game.
    EXPECT_EQ(Game()->Save->ABTestPanel, "NotSet");
    EXPECT_EQ(Game()->Save->GameSave->HCBalance, 30);
    EXPECT_TRUE(Console::Execute("TryAskPushNotifications true"));
}

#endif  // PF_DEV_TOOLS

TEST_F(GameManagerTest, AFailedSaveDuringPlayKeepsTheOldFileAndPlayGoesOn) {
    auto scene = Start();
    scene.game->Save->GameSave->HCBalance = 1;
    scene.game->SaveGame();
    const std::string before = Text("save.json");
    // A folder in the place of the temporary file makes the write fail before save.json is
    // touched. The balances 1 and 2 tell the old file from the one that could not be written.
    fs::create_directory(TempDir() / "save.json.tmp");
    engine::ScopedLogCapture log;
    scene.game->Save->GameSave->HCBalance = 2;
    scene.game->SaveGame();
    Step(10);
    EXPECT_TRUE(log.Contains("Could not write", engine::LogLevel::Error));
    EXPECT_EQ(Text("save.json"), before);
    EXPECT_TRUE(GameManagerBase::IsGameInitialized());
}

}  // namespace
