/*
 * Exercises the console overlay through its static interface: scripted key presses, submitted
 * command lines, tab completion, and frames built at a given size without a window. The overlay,
 * the commands, the panel pages and the input state are shared by the whole process, so the
 * fixture closes the overlay and installs scripted input before a test and clears what was
 * registered after it. Most effects are checked by searching the lines the overlay shows, which
 * hold echoed commands, usage hints, completion candidates and log messages alike.
 */
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/console/ConsoleOverlay.h"
#include "engine/console/DebugPanel.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class ConsoleOverlayTest : public pf::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConsoleOverlay::Install();
        ConsoleOverlay::SetOpen(false);
        Input::Reset();
        source = std::make_shared<ScriptedInputSource>();
        Input::SetSource(source);
        Input::Install();
    }
    void TearDown() override {
        // Command handlers capture locals of the test body by reference, and panel pages refer to
        // them too. Those locals are gone by now, so nothing registered may live on into the next
        // test.
        Console::Clear();
        DebugPanel::Clear();
        ConsoleOverlay::SetOpen(false);
        Input::Reset();
        EngineTest::TearDown();
    }
    // Looks for a piece of text inside each line, so its position and anything printed around it
    // do not matter.
    static bool Shows(const std::string& part) {
        for (const auto& l : ConsoleOverlay::Lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::shared_ptr<ScriptedInputSource> source;
};

TEST_F(ConsoleOverlayTest, ItsKeyOpensAndClosesIt) {
    // The press is set for the frame after the current one, counted from FrameCount because the
    // fixture may not start at a fixed number. The two steps run that frame and one more.
    source->KeyPress(Time::FrameCount() + 1, ConsoleOverlay::ToggleKey);
    Step(2);
    EXPECT_TRUE(ConsoleOverlay::IsOpen());
    // The second key closes what the first one opened, so both switch the same state.
    source->KeyPress(Time::FrameCount() + 1, ConsoleOverlay::AltToggleKey);
    Step(2);
    EXPECT_FALSE(ConsoleOverlay::IsOpen());
}

TEST_F(ConsoleOverlayTest, TheCommandLineRunsCommandsAndAWrongCountShowsTheUsage) {
    int money = 0;
    Console::Register(1, "SetCurrency", {{"amount", "int", {}}}, [&](const Console::Args& a) { money = std::stoi(a[0]); });
    // One argument too many: the line is echoed and answered with the usage, and the handler does
    // not run.
    ConsoleOverlay::Submit("SetCurrency 1 2");
    EXPECT_EQ(money, 0);
    EXPECT_TRUE(Shows("> SetCurrency 1 2"));
    EXPECT_TRUE(Shows("Usage: SetCurrency <amount:int>"));
    // The blanks around the line are dropped before it runs, and the history keeps the trimmed
    // form.
    ConsoleOverlay::Submit("  SetCurrency 250 ");
    EXPECT_EQ(money, 250);
    EXPECT_EQ(ConsoleOverlay::History().back(), "SetCurrency 250");
    // A line run again moves to the end instead of being kept twice.
    ConsoleOverlay::Submit("SetCurrency 1 2");
    // A refused line is kept in the history as well, which lets the user recall and correct it.
    EXPECT_EQ(ConsoleOverlay::History().back(), "SetCurrency 1 2");
    EXPECT_EQ(std::count(ConsoleOverlay::History().begin(), ConsoleOverlay::History().end(), "SetCurrency 1 2"), 1);
}

TEST_F(ConsoleOverlayTest, TabCompletesNamesAndArguments) {
    Console::Register(1, "OpenShop", {{"layout", "int", {"0", "1", "2"}}}, [](const Console::Args&) {});
    Console::Register(1, "OpenPopUpSettings", {}, [](const Console::Args&) {});
    Console::Register(1, "ToggleUI", {}, [](const Console::Args&) {});
    Console::Register(2, "GetCrop", {{"crop", "string", {"Carrot", "Corn"}}}, [](const Console::Args&) {});
    // A single match is completed in full, with a space after it ready for the first argument.
    EXPECT_EQ(ConsoleOverlay::CompleteLine("Tog"), "ToggleUI ");
    // Two names start with "Op". The line grows to the part they share, "Open", and the candidates
    // are listed in alphabetical order, not in the order of registration.
    EXPECT_EQ(ConsoleOverlay::CompleteLine("Op"), "Open");
    EXPECT_TRUE(Shows("OpenPopUpSettings  OpenShop"));
    EXPECT_EQ(ConsoleOverlay::CompleteLine("GetCrop Ca"), "GetCrop Carrot ");
    // Carrot and Corn share no more than the "C" already typed, so the line stays as it is.
    EXPECT_EQ(ConsoleOverlay::CompleteLine("GetCrop C"), "GetCrop C");
    EXPECT_EQ(ConsoleOverlay::CompleteLine("Nothing"), "Nothing");
}

// One member for each of four value types, so that building a frame passes through different
// widgets.
struct PanelOptions {
    bool Flag = false;
    int Count = 1;
    float Depth = 0.5f;
    std::string Name = "farm";
};

TEST_F(ConsoleOverlayTest, AFrameWithTheDebugPanelBuildsWithoutAWindow) {
    // Keeps the type from being registered again when this test is repeated in one process.
    static bool done = false;
    if (!done) {
        done = true;
        Reflect<PanelOptions>("Test.PanelOptions")
            .Field("Flag", &PanelOptions::Flag, DebugPanel)
            .Field("Count", &PanelOptions::Count, DebugPanel)
            .Field("Depth", &PanelOptions::Depth, DebugPanel)
            .Field("Name", &PanelOptions::Name, DebugPanel);
    }
    PanelOptions options;
    // Slider turns the existing Depth entry into a slider from 0 to 2. The button's action is
    // empty because the test only needs it drawn.
    DebugPanel::AddPage("选项", options).Slider("Depth", 0, 2, "摄像机", "距离").Button("Reset", [] {}, "本地时间");
    ConsoleOverlay::SetOpen(true);
    Log::Info("a line for the log window");
    ConsoleOverlay::BuildFrame(540, 960);
    ConsoleOverlay::BuildFrame(540, 960);
    EXPECT_TRUE(Shows("a line for the log window"));
}

}  // namespace

TEST_F(ConsoleOverlayTest, ItsFontDrawsEveryChineseCharacterTheLogBrings) {
    // "频" lies outside the common Chinese range the font starts with.
    const char32_t rare = U'频';
    ConsoleOverlay::SetOpen(true);
    // This frame comes before the message so that the font is already in use when new characters
    // arrive and has to take them in between two frames.
    ConsoleOverlay::BuildFrame(540, 960);
    Log::Info("视频图标开关:True");
    ConsoleOverlay::BuildFrame(540, 960);
    EXPECT_TRUE(ConsoleOverlay::FontHasGlyph(U'视'));
    EXPECT_TRUE(ConsoleOverlay::FontHasGlyph(rare));
    // A character no font file has is tried once and leaves the font drawing what it drew.
    Log::Info("开关");
    Log::Info("\xF0\x9F\x90\x84");  // U+1F404, beyond the font's range
    // Two more frames after the unknown character: a failed attempt to add it must not cost the
    // font the glyphs it gained earlier.
    ConsoleOverlay::BuildFrame(540, 960);
    ConsoleOverlay::BuildFrame(540, 960);
    EXPECT_TRUE(ConsoleOverlay::FontHasGlyph(rare));
}
