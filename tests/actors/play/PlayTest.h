#pragma once
// Play in the game's own scene, headless or drawn offscreen (with its interface) with pictures
// of it written to build/screenshots/.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshots.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Ui.h"
#include "engine/window/Window.h"
#include "tests/actors/ActorTest.h"
#include "tests/support/OffscreenWindow.h"
#include "world/WorldController.h"

namespace pf::test {

class PlayTest : public ActorTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ActorTest::SetUp();
        if (Drawn()) {
            engine::Screen::Reset();
            engine::RenderSettings::Reset();
            if (!OpenOffscreenWindow(540, 960))
                GTEST_SKIP() << "no OpenGL context can be made on this machine; nothing was drawn";
            engine::Screen::SetSizeFromWindow(540, 960);
            engine::Screen::SetDpi(kDpi);
            engine::Ui::Install();
        }
    }
    void TearDown() override {
        if (Drawn()) engine::Window::Close();
        ActorTest::TearDown();
    }
    static bool Drawn() { return GetParam(); }
    void Picture(const std::string& name) {
        if (!Drawn()) return;
        Step(2);
        const std::string path = std::string(PF_BINARY_DIR) + "/screenshots/" + name + ".png";
        ASSERT_TRUE(engine::Screenshots::Capture(path));
        std::printf("[ picture  ] %s\n", path.c_str());
    }
    // The seed written, the game's scene loaded and started.
    void StartMain() {
        WriteSeed();
        auto& scenes = engine::SceneManager::Instance();
        scenes.SetBuildScenes({"Main"});
        ASSERT_TRUE(scenes.LoadSceneNow("Main"));
        Step(3);
        worlds = WorldController::Instance();
        game = GameController::Instance();
        ASSERT_TRUE(game && worlds && worlds->CurrentWorld());
        farmer = game->Player.Get();
        ASSERT_TRUE(farmer);
    }

    std::string At() const {
        const engine::Vector3 p = farmer->transform()->Position();
        return "the farmer stands at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    }

    PlayerController* farmer = nullptr;
};

}  // namespace pf::test
