// World 0 drawn by the OpenGL device from the fixed camera the farm scene uses until the
// follow camera exists; the picture is kept in the build tree for looking at.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshots.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/window/Window.h"
#include "tests/support/FramePixels.h"
#include "tests/support/OffscreenWindow.h"
#include "tests/support/farm/FarmTest.h"
#include "world/WorldController.h"

using namespace engine;

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;

class World0PictureTest : public pf::test::FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        Screen::Reset();
        RenderSettings::Reset();
        if (!pf::test::OpenOffscreenWindow(kWidth, kHeight))
            GTEST_SKIP() << "no OpenGL context can be made on this machine; the picture was not drawn";
    }
    void TearDown() override {
        Window::Close();
        FarmTest::TearDown();
    }
};

TEST_F(World0PictureTest, TheStartingLandOfWorld0IsDrawnAmongLockedParcelsAndWater) {
    // The farm scene's fixed camera and sun.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({6, 49, -42});
    cam->transform()->SetEulerAngles({55, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->FieldOfView = 50;
    camera->FarClipPlane = 400;
    camera->ClearFlags = CameraClearFlags::SolidColor;
    camera->BackgroundColor = Color(0.62f, 0.85f, 0.94f, 1);
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    // The game starts in world 0 of the shipped travel list.
    Start({});
    ASSERT_TRUE(worlds && worlds->CurrentWorld());
    Step(3);
    const std::string path = std::string(PF_BINARY_DIR) + "/screenshots/world0.png";
    ASSERT_TRUE(Screenshots::Capture(path));
    std::printf("[ picture  ] %s\n", path.c_str());

    // The start parcel under the screen's centre line is grass green; the top corners show the sea.
    const Vector3 start = camera->WorldToScreenPoint({3, 0, -15});
    pf::test::FramePixels frame;
    ASSERT_TRUE(frame.Read());
    const Color32 ground = frame.At(static_cast<int>(start.x), static_cast<int>(start.y));
    EXPECT_GT(ground.g, ground.r) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    EXPECT_GT(ground.g, ground.b);
    const Color32 sea = frame.AtTop(5, 5);
    EXPECT_GT(sea.b, sea.r) << int(sea.r) << "," << int(sea.g) << "," << int(sea.b);
}

}  // namespace
