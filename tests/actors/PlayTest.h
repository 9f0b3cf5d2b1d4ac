#pragma once
// The game's own scene played by scripted touches, headless or drawn offscreen with its interface
// (the parameter): a drawn run keeps pictures in the build tree's screenshots folder.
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
        if (!Drawn()) return;
        engine::Screen::Reset();
        engine::RenderSettings::Reset();
        if (!OpenOffscreenWindow(540, 960)) GTEST_SKIP() << "no OpenGL context can be made on this machine; nothing was drawn";
        engine::Screen::SetSizeFromWindow(540, 960);
        engine::Screen::SetDpi(kDpi);
        engine::Ui::Install();
    }
    void TearDown() override {
        if (Drawn()) engine::Window::Close();
        ActorTest::TearDown();
    }
    static bool Drawn() { return GetParam(); }

    // The first scene, started on the save file there is (write the seed first for one).
    void LoadMain() {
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

    void Picture(const std::string& name) {
        if (!Drawn()) return;
        Step(2);
        const std::string path = std::string(PF_BINARY_DIR) + "/screenshots/" + name + ".png";
        ASSERT_TRUE(engine::Screenshots::Capture(path));
        std::printf("[ picture  ] %s\n", path.c_str());
    }

    // Where the farmer stands, for a failed walk's message.
    std::string At() const {
        const engine::Vector3 p = farmer->transform()->Position();
        return "the farmer stands at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
    }

    PlayerController* farmer = nullptr;
};

}  // namespace pf::test
