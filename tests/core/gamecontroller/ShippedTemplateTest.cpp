// The shipped game controller template in the farm scene: it loads without problems, starts,
// saves on quit and the next start reads the save back.
#include <gtest/gtest.h>

#include "core/FarmSoundManager.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/gamecontroller/GameControllerTest.h"

using namespace pf::test;

namespace {

class ShippedTemplateTest : public GameControllerTest {
protected:
    GameController* Build() {
        FarmScene s = BuildFarmScene({"Tiny"}, {}, true);
        EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
        return s.game;
    }
};

TEST_F(ShippedTemplateTest, StartsSavesOnQuitAndReadsTheSaveBack) {
    // The controller alone builds no world, so the player's save brings its world's record.
    GenericGameSave<FarmSave> saved;
    saved.GameSave->GetWorldSave(0, true);
    WriteSave(saved);
    engine::ScopedLogCapture log;
    GameController* game = Build();
    ASSERT_TRUE(game);
    Step(10);
    EXPECT_TRUE(game->isInitialized);
    ASSERT_TRUE(FarmSoundManager::Instance());
    EXPECT_TRUE(FarmSoundManager::Instance()->Source("CropPlop"));
    EXPECT_TRUE(FarmSoundManager::Instance()->CurrentMusic());
    // The sprite-drop pool is filled from the template it names.
    ASSERT_TRUE(game->SpriteDropsPool);
    EXPECT_EQ(game->SpriteDropsPool->CreatedCount(), 50);
    EXPECT_EQ(game->SpriteDropsPool->FreeCount(), 50);
    EXPECT_FALSE(log.Contains("SrpiteDropPrefab"));
    engine::SceneManager::Instance().BroadcastQuit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    auto root = ReadSave();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->SessionsPlayed, 1);

    EndScene();
    Build();
    Step();
    EXPECT_EQ(Save()->SessionsPlayed, 2);
}

}  // namespace
