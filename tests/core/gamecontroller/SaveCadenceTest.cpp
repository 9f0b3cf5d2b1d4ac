// What is credited reaches the save file: within a few seconds after a credit, in one save for
// many credits, when the application goes to the background, and at quit with the pick-ups
// still in flight.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/json/File.h"
#include "engine/loop/Application.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "tests/core/gamecontroller/GameControllerTest.h"
#include "world/Drop.h"
#include "world/WorldController.h"

using namespace pf::test;

namespace {

class SaveCadenceTest : public StartedGameTest {
protected:
    // The text of the save file; empty without one.
    std::string FileText() { return engine::ReadTextFile((TempDir() / "save.json").string()).value_or(""); }
    HugeNumber SavedBalance() {
        auto file = ReadSave();
        auto world = file ? file->GameSave->GetWorldSave(0, false) : nullptr;
        return world ? world->Balance : HugeNumber(-1);
    }
    int SavedCount(const std::string& crop) {
        auto file = ReadSave();
        auto world = file ? file->GameSave->GetWorldSave(0, false) : nullptr;
        if (world)
            for (const auto& c : world->Crops)
                if (c->Name == crop) return c->Amount;
        return -1;
    }
};

TEST_F(SaveCadenceTest, ACreditReachesTheFileWithinAFewSeconds) {
    game->SaveGame();
    struct Case {
        const char* what;
        std::function<void()> credit;
        std::function<bool()> saved;
    } cases[] = {
        {"coins", [&] { game->AddMoney(HugeNumber(500)); }, [&] { return SavedBalance() == game->CurrencyAmount(); }},
        {"crops",
         [&] {
             game->AddToInventory(Crop("Corn"), 9, false);
             game->UpdateCropsSave();
         },
         [&] { return SavedCount("Corn") == game->Inventory.Count(Crop("Corn")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Right after a save the next one waits its turn, then comes by itself.
        game->SaveGame();
        c.credit();
        EXPECT_FALSE(c.saved());
        RunFor(GameController::SaveCoalesceSeconds + 0.1);
        EXPECT_TRUE(c.saved());
    }
}

TEST_F(SaveCadenceTest, CreditsEveryFrameMakeOneSaveEveryFewSecondsNotOneAFrame) {
    game->SaveGame();
    std::set<std::string> versions{FileText()};
    const double seconds = 10;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
        game->AddMoney(HugeNumber(1));
        Step();
        versions.insert(FileText());
    }
    // The play time moves every frame, so each write is a new text.
    EXPECT_GE(versions.size(), 3u);
    EXPECT_LE(versions.size(), static_cast<size_t>(seconds / GameController::SaveCoalesceSeconds) + 2);
    RunFor(GameController::SaveCoalesceSeconds);
    EXPECT_EQ(SavedBalance(), game->CurrencyAmount());
}

TEST_F(SaveCadenceTest, GoingToTheBackgroundSaves) {
    game->SaveGame();
    game->AddMoney(HugeNumber(77));
    engine::Application::Pause(true);
    EXPECT_EQ(SavedBalance(), game->CurrencyAmount());
    // Coming back saves nothing by itself.
    game->AddMoney(HugeNumber(1));
    engine::Application::Pause(false);
    EXPECT_NE(SavedBalance(), game->CurrencyAmount());
}

TEST_F(SaveCadenceTest, QuittingPaysThePickUpsInFlightIntoTheSave) {
    auto corn = Crop("Corn");
    Drop* drop = Drop::Spawn(corn, engine::Vector3::Zero());
    ASSERT_TRUE(drop);
    drop->Collect(5, 4);
    engine::SceneManager::Instance().BroadcastQuit();
    EXPECT_EQ(game->Inventory.Count(corn), 4);
    EXPECT_EQ(SavedCount("Corn"), 4);
}

}  // namespace
