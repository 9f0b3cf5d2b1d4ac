#pragma once
// A headless frame with the publisher SDK simulated by the "stub" profile, and every static
// state of the ads and analytics layer as a new start of the program has it.
#include <gtest/gtest.h>

#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/loop/Loop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "monetisation/AndroidTriggerHaptics.h"
#include "monetisation/GameAnalyticsService.h"
#include "monetisation/IAPHandler.h"
#include "monetisation/SimulatedVornSdk.h"
#include "monetisation/SocialAppEvents.h"
#include "monetisation/TrackingManager.h"
#include "monetisation/Vorn/ADManager.h"
#include "monetisation/Vorn/Sound.h"
#include "monetisation/VornAdsManager.h"
#include "tests/support/EngineTest.h"
#include "tools/DebugOptions.h"

namespace pf::test {

class MonetisationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Resources::SetRoot(PF_DATA_DIR);
        engine::MessageRouter::Install();
        engine::MessageRouter::Clear();
        engine::AndroidSimulation::Install();
        engine::AudioListener::SetPause(false);
        Vorn::Extend::Sound::audioListennerPause = true;
        VornAdsManager::ResetState();
        DebugOptions::ResetSwitches();
        IAPHandler::catRVNum = 5;
        IAPHandler::dogRVNum = 5;
        IAPHandler::tzRVNum = 3;
        IAPHandler::houseRVNum = 5;
        GameAnalyticsService::Reset();
        SocialAppEvents::Reset();
        TrackingManager::UseAnalytics = true;
        TrackingManager::OnLogAppEvent.Clear();
        AndroidTriggerHaptics::ResetHandles();
        ASSERT_TRUE(SimulatedVornSdk::Install("stub"));
    }

    // A game manager over the farm's save; it loads (a new save) and initialises the game
    // when it starts, in the next frame.
    GameManager<FarmSave>* AddGame() {
        return engine::GameObject::Create("GameController")->AddComponent<GameManager<FarmSave>>();
    }
    static std::shared_ptr<FarmSave> Farm() { return GameManager<FarmSave>::GameSave(); }

    // The scene's ad facade, as the game's scene has it.
    VornAdsManager* AddFacade() {
        return engine::GameObject::Create("VornAdsManager")->AddComponent<VornAdsManager>();
    }
};

}  // namespace pf::test
