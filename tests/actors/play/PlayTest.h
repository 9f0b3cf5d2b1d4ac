#pragma once
// Play in the game's own scene, headless or drawn in an offscreen window (the parameter), with
// pictures of what the drawn run shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshots.h"
#include "engine/window/Window.h"
#include "tests/actors/ActorTest.h"
#include "tests/support/OffscreenWindow.h"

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
        }
    }
    void TearDown() override {
        if (Drawn()) engine::Window::Close();
        ActorTest::TearDown();
    }
    static bool Drawn() { return GetParam(); }
    // Into the build tree's screenshots/, drawn runs only.
    void Picture(const std::string& name) {
        if (!Drawn()) return;
        Step(2);
        const std::string path = std::string(PF_BINARY_DIR) + "/screenshots/" + name + ".png";
        ASSERT_TRUE(engine::Screenshots::Capture(path));
        std::printf("[ picture  ] %s\n", path.c_str());
    }
};

}  // namespace pf::test
