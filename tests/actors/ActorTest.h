#pragma once
// The farm scene with the farmer driven by scripted touches: a drag from the screen's centre
// holds the stick, as a finger (or the mouse) does in the game.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "actors/PlayerController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/UiInput.h"
#include "tests/support/farm/FarmTest.h"
#include "monetisation/InteractionButtonRV.h"
#include "ui/InteractionButton.h"
#include "ui/UIController.h"
#include "world/ToolBox.h"

namespace pf::test {

class ActorTest : public FarmTest {
protected:
    static constexpr float kDpi = 100;

    void SetUp() override {
        FarmTest::SetUp();
        engine::Input::Reset();
        touches = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(touches);
        engine::Input::Install();
        engine::Screen::SetDpi(kDpi);
    }
    void TearDown() override {
        engine::Input::Reset();
        engine::Input::SetSource(nullptr);
        FarmTest::TearDown();
    }

    static int NextFrame() { return engine::Time::FrameCount() + 1; }

    // Three open parcels in a row, the farmer on the middle one at (3, -15).
    void StartOnLand() {
        TinyMap map;
        map.rows = {"SSS"};
        map.left = -1;
        map.top = -3;
        StartTiny(map);
    }

    PlayerController& Farmer() { return *scene.player; }
    // The farmer stands there, its visual turned to `yaw` degrees (0: along +z).
    void Put(const engine::Vector3& at, float yaw = 0) {
        Farmer().transform()->SetPosition(at);
        if (engine::Transform* visual = Farmer().VisualRoot.Get()) visual->SetEulerAngles(engine::Vector3(0, yaw, 0));
    }
    engine::Vector3 Where() { return Farmer().transform()->Position(); }
    static engine::Vector2 Centre() { return {270, 480}; }

    // The finger goes down at the centre in the next frame and `inches` off it in the one after.
    void Press(const engine::Vector2& inches) {
        touches->TouchDown(NextFrame(), 0, Centre());
        touches->TouchMove(NextFrame() + 1, 0, Centre() + inches * kDpi);
        Step(2);
    }
    void Aim(const engine::Vector2& inches) { touches->TouchMove(NextFrame(), 0, Centre() + inches * kDpi); }
    void Release() {
        touches->TouchUp(NextFrame(), 0, Centre());
        Step(2);
    }
    // Holds a drag for `frames` frames after the press.
    void Drag(const engine::Vector2& inches, int frames) {
        Press(inches);
        Step(frames);
        Release();
    }

    // Taps the tool bar's offer where the layout has put it, as the thumb does: the plain tool,
    // or the free golden one standing alone in its place now and then; fails when the bar offers
    // nothing or the offer cannot be pressed.
    ::testing::AssertionResult TapOfferedTool() {
        UIController* ui = UIController::Instance();
        ToolBox* tools = ui ? ui->ToolBox.Get() : nullptr;
        if (!tools || !tools->IsShowingOffer()) return ::testing::AssertionFailure() << "the tool bar offers nothing";
        for (engine::Component* b : {static_cast<engine::Component*>(tools->Button()),
                                     static_cast<engine::Component*>(tools->RVButton())})
            if (b && b->gameObject()->activeInHierarchy()) return Tap(b->gameObject());
        return ::testing::AssertionFailure() << "the tool bar shows no button";
    }

    // A press on the middle of an interface element where the layout has put it, through the
    // input and the event system.
    static ::testing::AssertionResult Tap(engine::GameObject* element) {
        if (!element) return ::testing::AssertionFailure() << "no element to tap";
        return PressButton(*element);
    }

    // Drags toward the point each frame until the farmer is within `near` of it (flat).
    bool WalkTo(PlayerController& farmer, const engine::Vector3& point, float near = 0.2f, int maxFrames = 3000) {
        auto gap = [&] {
            engine::Vector3 d = point - farmer.transform()->Position();
            d.y = 0;
            return d;
        };
        if (gap().Magnitude() <= near) return true;
        touches->TouchDown(NextFrame(), 0, Centre());
        Step();
        for (int i = 0; i < maxFrames; ++i) {
            const engine::Vector3 d = gap();
            if (d.Magnitude() <= near) {
                Release();
                return true;
            }
            const engine::Vector3 n = d.Normalized();
            Aim(engine::Vector2(n.x, n.z) * 0.5f);
            Step();
        }
        Release();
        return false;
    }

    std::shared_ptr<engine::ScriptedInputSource> touches;
};

}  // namespace pf::test
