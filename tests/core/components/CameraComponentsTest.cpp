/*
 * Checks two small components that adjust the camera on their own object once the scene steps.
 * Each test builds an object from scene data, looks at the camera before the first step where that
 * matters, then steps and looks again. The screen size is global, so it is set before the object
 * is built.
 */
#include <gtest/gtest.h>

#include "core/FixedWithOrtho.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "tests/core/components/ComponentsFixture.h"

namespace pf::test {
namespace {

using engine::Json;

TEST_F(ComponentsTest, FixedWithOrthoKeepsTheVisibleWidthWhateverTheScreensShape) {
    struct Case {
        int width, height;
        float othographicWidth;
        float size;
    };
    // The expected size is OthographicWidth x height / width: 10 x 1920 / 1080 = 17.7778, 10 x
    // 1080 / 1920 = 5.625, and on a square screen the width itself, 7.
    const Case cases[] = {
        {1080, 1920, 10, 17.7778f},  // portrait
        {1920, 1080, 10, 5.625f},    // landscape
        {800, 800, 7, 7},
    };
    for (const Case& c : cases) {
        engine::Screen::SetSizeFromWindow(c.width, c.height);
        engine::GameObject* go =
            Build(Node("OrthoCam", Json::array({{{"type", "Engine.Camera"}, {"Orthographic", true}},
                                                {{"type", "FixedWithOrtho"}, {"OthographicWidth", c.othographicWidth}}})));
        auto* cam = go->GetComponent<engine::Camera>();
        EXPECT_FLOAT_EQ(cam->OrthographicSize, 5.0f) << "not before it starts";
        Step();
        EXPECT_NEAR(cam->OrthographicSize, c.size, 1e-3f) << c.width << "x" << c.height;
        EXPECT_EQ(go->GetComponent<FixedWithOrtho>()->_cam.Get(), cam);
    }
}

TEST_F(ComponentsTest, FixedWithOrthoWithoutACameraDoesNothing) {
    engine::GameObject* alone = Build(Node("NoCam", Json::array({{{"type", "FixedWithOrtho"}}})));
    Step();
    auto* fixer = alone->GetComponent<FixedWithOrtho>();
    EXPECT_FALSE(fixer->_cam);
    // Called directly as well, with _cam empty: it has to return without touching a camera.
    fixer->UpdateSize();
}

TEST_F(ComponentsTest, CameraInitAsksItsCameraForADepthTextureWhenItStarts) {
    engine::GameObject* go =
        Build(Node("Cam", Json::array({{{"type", "Engine.Camera"}}, {{"type", "CameraInit"}}})));
    auto* cam = go->GetComponent<engine::Camera>();
    EXPECT_EQ(cam->DepthTextureMode, engine::CameraDepthTextureMode::None);
    Step();
    EXPECT_EQ(cam->DepthTextureMode, engine::CameraDepthTextureMode::Depth);
}

}  // namespace
}  // namespace pf::test
