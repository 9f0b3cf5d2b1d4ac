#pragma once
// Shared pieces of the interface tests: a portrait screen, a canvas scaled to it, scripted
// touches and helpers that make panels and buttons.
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::RegisterUiTypes();
        engine::Ui::Install();
        SetScreen(1080, 1920);
        engine::Input::Reset();
        Source = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(Source);
        engine::Input::Install();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Input::Reset();
        engine::Screen::Reset();
    }

    static void SetScreen(int w, int h) { engine::Screen::SetSizeFromWindow(w, h); }

    // A root canvas scaled to a 1080 x 1920 reference by height, with a raycaster.
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->SortingOrder = sortingOrder;
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        scaler->MatchWidthOrHeight = 1.0f;
        go->AddComponent<engine::GraphicRaycaster>();
        engine::Canvas::ForceUpdateCanvases();
        return canvas;
    }
    engine::EventSystem* MakeEventSystem() {
        return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // A rectangle centred at `pos` (from its parent's centre).
    static engine::RectTransform* Element(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                          engine::Vector2 size) {
        engine::RectTransform* rt = engine::RectTransform::Create(name, parent ? parent->transform() : nullptr);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    static engine::Image* Panel(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                engine::Vector2 size, engine::Color color = engine::Color::White()) {
        auto* img = Element(name, parent, pos, size)->gameObject()->AddComponent<engine::Image>();
        img->Color = color;
        return img;
    }
    static engine::Button* MakeButton(const std::string& name, engine::Component* parent, engine::Vector2 pos,
                                      engine::Vector2 size, int* clicks) {
        engine::Image* img = Panel(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<engine::Button>();
        if (clicks) b->OnClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    // Where a rect transform's centre is on the screen.
    static engine::Vector2 ScreenCentre(const engine::RectTransform* rt) {
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }

    // A tap (down, then up the next frame) at a screen point, and the frames to see it through.
    void Tap(engine::Vector2 p) {
        Source->Tap(engine::Time::FrameCount() + 1, p);
        Step(3);
    }

    std::shared_ptr<engine::ScriptedInputSource> Source;
};

}  // namespace pf::test
