// The native ad rectangle: its square, how it is measured for the SDK, and the facade's
// show and hide.
#include <gtest/gtest.h>

#include "monetisation/OriginAdsRect.h"
#include "tests/monetisation/native/NativeAdTest.h"

using engine::RectTransform;

namespace pf::test {
namespace {

class OriginAdsRectTest : public NativeAdTest {
protected:
    // A rectangle of the given size with its inner square-to-be hung from it.
    OriginAdsRect* MakeRect(engine::Component* parent, float left, float top, float width, float height,
                            bool withReal = true, bool stretchedReal = false) {
        RectTransform* own = TopLeft("Origin", parent, left, top, width, height);
        auto* rect = own->gameObject()->AddComponent<OriginAdsRect>();
        if (withReal) {
            RectTransform* real = RectTransform::Create("Real", own->transform());
            if (stretchedReal) {
                real->SetAnchorMin({0, 0});
                real->SetAnchorMax({1, 1});
                real->SetSizeDelta({0, 0});
            }
            rect->realTrans = real;
        }
        return rect;
    }
};

TEST_F(OriginAdsRectTest, TheSquareTakesTheShorterSideRoundedHalfToEven) {
    struct Case {
        float width, height;
        bool stretchedReal;  // the inner rectangle spans its parent: its size is more than its size delta
        float side;
    };
    const Case cases[] = {
        {301.5f, 400, false, 302}, {300.5f, 400, false, 300}, {400, 250.5f, false, 250},
        {400, 251.5f, false, 252}, {301.5f, 400, true, 302},  {180, 180, true, 180},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << (c.stretchedReal ? " stretched" : ""));
        OriginAdsRect* rect = MakeRect(canvas, 0, 0, c.width, c.height, true, c.stretchedReal);
        rect->Init();
        EXPECT_EQ(rect->rectTrans.Get(), RectTransform::Of(rect->gameObject()));
        const engine::Rect square = rect->realTrans->GetRect();
        EXPECT_FLOAT_EQ(square.width, c.side);
        EXPECT_FLOAT_EQ(square.height, c.side);
        engine::Object::DestroyImmediate(rect->gameObject());
    }
}

TEST_F(OriginAdsRectTest, ARectangleIsMeasuredInItsRootCanvasUnitsFromTheTopLeft) {
    engine::Canvas* canvas = MakeCanvas();
    // Inside a panel that is itself a (nested) canvas: the root canvas's units still count.
    RectTransform* panel = TopLeft("Panel", canvas, 40, 20, 600, 800);
    panel->gameObject()->AddComponent<engine::Canvas>();
    RectTransform* ad = TopLeft("Ad", panel, 60, 30, 300, 200);

    const Vorn::NativeAdRect m = Vorn::ADManager::Measure(ad);
    EXPECT_FLOAT_EQ(m.width, 300);
    EXPECT_FLOAT_EQ(m.height, 200);
    EXPECT_FLOAT_EQ(m.x, 100);
    EXPECT_FLOAT_EQ(m.y, 50);
    EXPECT_FLOAT_EQ(m.winWidth, 1080);
    EXPECT_FLOAT_EQ(m.winHeight, 1920);
    Vorn::ADManager::Instance()->OpenYsAd(ad, "load_msg");
    EXPECT_EQ(Pixels("load_msg"), (std::array{150, 100, 50, 25}));

    // Off every canvas there is nothing to measure.
    RectTransform* loose = TopLeft("Loose", nullptr, 60, 30, 300, 200);
    Vorn::ADManager::Instance()->OpenYsAd(loose, "load_msg");
    EXPECT_EQ(Pixels("load_msg"), (std::array{0, 0, 0, 0}));
}

TEST_F(OriginAdsRectTest, WithoutItsSquareShowingDoesNothing) {
    OriginAdsRect* rect = MakeRect(MakeCanvas(), 0, 0, 300, 300, false);
    Step();
    rect->ShowAds();
    EXPECT_EQ(SimulatedVornSdk::CallCount("openYsAd"), 0);
}

TEST_F(OriginAdsRectTest, ShowsLoadMsgOverItsSquareAndDisablingHidesIt) {
    engine::Canvas* canvas = MakeCanvas();
    OriginAdsRect* rect = MakeRect(canvas, 100, 50, 300.5f, 400);
    Step();  // it squares itself when it starts
    rect->ShowAds();
    EXPECT_TRUE(SimulatedVornSdk::Ad("load_msg").shown);
    // The 300-unit square sits in the middle of its 300.5 x 400 rectangle, 50 units lower.
    EXPECT_EQ(Pixels("load_msg"), (std::array{150, 150, 50, 50}));

    rect->SetEnabled(false);
    EXPECT_FALSE(SimulatedVornSdk::Ad("load_msg").shown);
    EXPECT_EQ(SimulatedVornSdk::CallCount("closeAd", "load_msg"), 1);
    // With no ad up, disabling asks nothing of the SDK.
    rect->SetEnabled(true);
    rect->SetEnabled(false);
    EXPECT_EQ(SimulatedVornSdk::CallCount("closeAd", "load_msg"), 1);
}

TEST_F(OriginAdsRectTest, TheFacadeShowsTheNativeRectangleUnlessFreeRainIsOwned) {
    for (bool freeRain : {false, true}) {
        SCOPED_TRACE(freeRain ? "free rain" : "no free rain");
        engine::SceneManager::Instance().Reset();
        AddGame();
        VornAdsManager* facade = AddFacade();
        facade->originAds = MakeRect(MakeCanvas(), 100, 50, 300, 300);
        Step();
        Farm()->FreeRain = freeRain;
        SimulatedVornSdk::ClearCalls();

        facade->showOriginAds();
        EXPECT_EQ(SimulatedVornSdk::CallCount("openYsAd", "load_msg"), freeRain ? 0 : 1);
        EXPECT_EQ(SimulatedVornSdk::Ad("load_msg").shown, !freeRain);
        VornAdsManager::hideOriginAds();
        EXPECT_EQ(SimulatedVornSdk::CallCount("closeAd", "load_msg"), 1);
        EXPECT_FALSE(SimulatedVornSdk::Ad("load_msg").shown);
    }
}

}  // namespace
}  // namespace pf::test
