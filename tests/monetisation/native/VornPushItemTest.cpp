// The rain popup's mini-video slot.
#include <gtest/gtest.h>

#include "monetisation/VornPushItem.h"
#include "tests/monetisation/native/NativeAdTest.h"

namespace pf::test {
namespace {

// Follows one popup slot through showing, hiding, closing and waiting for a video that isn't ready
// yet. The slot is reached both directly and through static functions that act on the current
// item, and the results are read from the simulated SDK's record. The placement starts out ready,
// so a test that needs the wait turns that off before calling Show.
class VornPushItemTest : public NativeAdTest {
protected:
    void SetUp() override {
        NativeAdTest::SetUp();
        canvas = MakeCanvas();
        auto* content = TopLeft("Content", canvas, 100, 50, 300, 200);
        item = engine::GameObject::Create("RainPopup")->AddComponent<VornPushItem>();
        item->content = content;
        SimulatedVornSdk::Placement("mini_video").ready = true;
    }
    static int Opened() { return SimulatedVornSdk::CallCount("openYsAd", "mini_video"); }
    static bool Shown() { return SimulatedVornSdk::Ad("mini_video").shown; }

    engine::Canvas* canvas = nullptr;
    VornPushItem* item = nullptr;
};

TEST_F(VornPushItemTest, ShowOpensTheMiniVideoOnceOverItsContent) {
    EXPECT_EQ(VornPushItem::instance(), item);
    item->Show();
    item->Show();
    Step();
    // The second Show finds the slot already showing and must not ask the SDK again.
    EXPECT_EQ(Opened(), 1);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Pixels("mini_video"), (std::array{150, 100, 50, 25}));
    EXPECT_EQ(VornPushItem::currentVornPushItem(), item);
}

TEST_F(VornPushItemTest, HiddenByACoveringPopupItShowsAgainWhenThatCloses) {
    item->Show();
    VornPushItem::HideCurrentVornPushItem();
    EXPECT_FALSE(Shown());
    // Hiding takes the ad down but keeps the item's wish to show. That flag lets the later call
    // open it again, which makes the second openYsAd.
    EXPECT_TRUE(item->isShowing);
    VornPushItem::ShowCurrentVornPushItem();
    Step();
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Opened(), 2);
}

TEST_F(VornPushItemTest, CloseEndsTheSlot) {
    item->Show();
    item->Close();
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(item->isShowing);
    EXPECT_EQ(VornPushItem::currentVornPushItem(), nullptr);
    // Nothing to show again once closed.
    item->CheckShow();
    VornPushItem::ShowCurrentVornPushItem();
    // Longer than the one-second retry, so a wait left running after Close would have opened the
    // ad by now.
    RunFor(1.5);
    EXPECT_EQ(Opened(), 1);
}

TEST_F(VornPushItemTest, AVideoThatTurnsUpLaterGoesWhereTheContentIsByThen) {
    SimulatedVornSdk::Placement("mini_video").ready = false;
    item->Show();
    Step();
    EXPECT_EQ(Opened(), 0);
    // The popup's opening animation moves the slot meanwhile.
    item->content->SetAnchoredPosition({200, -400});
    SimulatedVornSdk::Placement("mini_video").ready = true;
    RunFor(1.1);
    EXPECT_EQ(Opened(), 1);
    // The rectangle is measured when the video opens, not when Show was called: 200 and 400 units
    // at half scale give 100 and 200 pixels. Measuring early would give 50 and 25.
    EXPECT_EQ(Pixels("mini_video"), (std::array{150, 100, 100, 200}));

    // A slot whose content is gone by the time a video comes opens nothing.
    item->Close();
    SimulatedVornSdk::Placement("mini_video").ready = false;
    item->Show();
    engine::Object::DestroyImmediate(item->content->gameObject());
    SimulatedVornSdk::Placement("mini_video").ready = true;
    RunFor(1.1);
    EXPECT_EQ(Opened(), 1);
}

}  // namespace
}  // namespace pf::test
