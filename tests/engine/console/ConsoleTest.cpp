/*
 * Tests the command registry without the overlay: registering under an owner number, running a
 * line of text, overloads by argument count, and completion. A line is split into a name and
 * arguments, and the handler receives the arguments as strings to convert itself.
 */
#include <gtest/gtest.h>

#include "engine/console/Console.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

class ConsoleTest : public ::testing::Test {
protected:
    // The registry outlives the test, while the handlers hold references to its locals.
    void TearDown() override { Console::Clear(); }
};

TEST_F(ConsoleTest, WrongArgumentCountAnswersWithUsageAndChangesNothing) {
    int money = 0;
    Console::Register(1, "SetCurrency", {{"amount", "int", {}}}, [&](const Console::Args& a) { money = std::stoi(a[0]); });
    ScopedLogCapture log;
    EXPECT_FALSE(Console::Execute("SetCurrency"));
    // The count is right here, but std::stoi throws on "lots". Execute has to turn that into
    // false, and `money` keeps its value because the assignment is never reached.
    EXPECT_FALSE(Console::Execute("SetCurrency lots"));
    EXPECT_EQ(money, 0);
    EXPECT_TRUE(log.Contains("Usage: SetCurrency <amount:int>", LogLevel::Warning));
    // Names match whatever their case.
    EXPECT_TRUE(Console::Execute("setcurrency 500"));
    EXPECT_EQ(money, 500);
}

TEST_F(ConsoleTest, OverloadsDifferByArgumentCountAndRegisteringAgainIsHarmless) {
    std::string seen;
    // The second round repeats both registrations under the same number. They must replace the
    // first ones: the usage list stays at two, and each call adds to `seen` once.
    for (int i = 0; i < 2; ++i) {
        Console::Register(7, "DumpSave", {}, [&](const Console::Args&) { seen += "0"; });
        Console::Register(7, "DumpSave", {{"file", "string", {}}}, [&](const Console::Args& a) { seen += "1:" + a[0]; });
    }
    EXPECT_EQ(Console::Usage("DumpSave").size(), 2u);
    Console::Execute("DumpSave");
    // The quotes keep the blank inside one argument, so the one-argument overload is chosen.
    Console::Execute("DumpSave \"my save.json\"");
    EXPECT_EQ(seen, "01:my save.json");
    // Removes both overloads at once, since they were registered under 7.
    Console::Unregister(7);
    EXPECT_FALSE(Console::Has("DumpSave"));
}

TEST_F(ConsoleTest, CompletesNamesAndArguments) {
    Console::Register(1, "GetCrop", {{"crop", "string", {"Carrot", "Corn", "Wheat"}}}, [](const Console::Args&) {});
    Console::Register(1, "GetCoins", {}, [](const Console::Args&) {});
    // The names come back sorted, although GetCrop was registered first.
    EXPECT_EQ(Console::Complete("Get"), (std::vector<std::string>{"GetCoins", "GetCrop"}));
    EXPECT_EQ(Console::Complete("GetCrop C"), (std::vector<std::string>{"Carrot", "Corn"}));
}

}  // namespace
