#pragma once
// The native ad pieces on a portrait screen of 540 x 960 pixels, with the stub SDK.
#include <array>
#include <string>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/monetisation/MonetisationTest.h"

namespace pf::test {

class NativeAdTest : public MonetisationTest {
protected:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    void SetUp() override {
        MonetisationTest::SetUp();
        engine::RegisterUiTypes();
        engine::Screen::SetSizeFromWindow(kWidth, kHeight);
    }
    void TearDown() override {
        MonetisationTest::TearDown();
        engine::Screen::Reset();
    }

    // A root canvas of 1080 x 1920 units (the screen at half scale).
    static engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        auto* go = engine::GameObject::Create(name);
        auto* canvas = go->AddComponent<engine::Canvas>();
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->UiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->ReferenceResolution = {1080, 1920};
        scaler->MatchWidthOrHeight = 1.0f;
        engine::Canvas::ForceUpdateCanvases();
        return canvas;
    }
    // A rectangle hung from its parent's top left corner: `left` and `top` in from it.
    static engine::RectTransform* TopLeft(const std::string& name, engine::Component* parent, float left, float top,
                                          float width, float height) {
        auto* rt = engine::RectTransform::Create(name, parent ? parent->transform() : nullptr);
        rt->SetAnchorMin({0, 1});
        rt->SetAnchorMax({0, 1});
        rt->SetPivot({0, 1});
        rt->SetSizeDelta({width, height});
        rt->SetAnchoredPosition({left, -top});
        return rt;
    }
    // The SDK's last rectangle for an ad: width, height, x, y in pixels.
    static std::array<int, 4> Pixels(const std::string& adName) {
        auto ad = SimulatedVornSdk::Ad(adName);
        return {ad.width, ad.height, ad.x, ad.y};
    }
};

}  // namespace pf::test
