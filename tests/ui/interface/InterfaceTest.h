#pragma once
// The farm scene with the game's interface canvas on a portrait phone screen, an event system
// and scripted touches: for tests of the shell, the controller, the HUD and the tool bar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tests/support/ScriptedTouches.h"
#include "tests/support/farm/FarmTest.h"
#include "ui/UIController.h"

namespace pf::test {

// Start land, an unlocked wheat field and a corn field, a merchant of pumpkins, locked land
// around.
inline TinyMap InterfaceMap() {
    TinyMap m;
    m.rows = {"SWC.", "S..."};
    m.top = -2;
    m.merchants[{3, -2}] = {"Pumpkin", "Wheat"};
    m.values = {{"Wheat", {2, 1}}, {"Corn", {5, 1}}, {"Pumpkin", {9, 1}}};
    return m;
}

class InterfaceTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        Touches.Install();
        Source = Touches.Source;
    }
    void TearDown() override {
        FarmTest::TearDown();
        ScriptedTouches::Uninstall();
    }
    // The game started over the small world; the farm scene has the event system for the touches.
    UIController* StartGame(const TinyMap& map = InterfaceMap()) {
        StartTiny(map);
        Step();
        engine::Canvas::ForceUpdateCanvases();
        return ui = scene.ui;
    }
    static engine::Vector2 Centre(const engine::GameObject* go) {
        engine::Vector3 c[4];
        engine::RectTransform::Of(go)->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    engine::GameObject* Find(const std::string& path) const {
        engine::Transform* t = ui->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : "(none)"; }
    // A finger down at `press`, up at `release` a frame later, and the frames to see it through.
    void PressAndRelease(engine::Vector2 press, engine::Vector2 release) {
        Touches.QueuePressAndRelease(press, release);
        Step(3);
    }
    void Tap(engine::Vector2 at) { PressAndRelease(at, at); }
    // A tap on an object where the layout has put it by now.
    void TapOn(const engine::GameObject* go) {
        Step();
        engine::Canvas::ForceUpdateCanvases();
        Tap(Centre(go));
    }
    void PointerAt(engine::Vector2 at) {
        Source->MouseMove(engine::Time::FrameCount() + 1, at);
        Step();
    }

    ScriptedTouches Touches;
    std::shared_ptr<engine::ScriptedInputSource> Source;
    UIController* ui = nullptr;
};

}  // namespace pf::test
