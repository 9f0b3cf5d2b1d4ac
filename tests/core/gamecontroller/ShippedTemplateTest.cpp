// The shipped game controller template: it loads without problems, starts, saves on quit and
// the next start reads the save back.
#include <gtest/gtest.h>

#include "core/CoreTypes.h"
#include "core/FarmSoundManager.h"
#include "core/GameControllerTypes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFile.h"
#include "tests/core/gamecontroller/GameControllerFakes.h"
#include "ui/localization/LocalizationTypes.h"

using namespace pf::test;

namespace {

class ShippedTemplateTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        engine::Audio::InstallNull();
        engine::RegisterAudioTypes();
        RegisterCoreTypes();
        RegisterGameControllerTypes();
        RegisterLocalizationTypes();
        engine::SceneFile::ClearTemplateCache();
    }
    void TearDown() override {
        engine::Audio::Reset();
        GameControllerTest::TearDown();
    }
    GameController* Build() {
        auto& sm = engine::SceneManager::Instance();
        sm.BeginBatch();
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate("GameController");
        sm.EndBatch();
        EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
        return go ? go->GetComponent<GameController>() : nullptr;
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
    engine::SceneManager::Instance().BroadcastQuit();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    auto root = ReadSave();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GameSave->SessionsPlayed, 1);

    engine::SceneManager::Instance().Reset();
    Build();
    Step();
    EXPECT_EQ(GameController::GameSave()->SessionsPlayed, 2);
}

}  // namespace
