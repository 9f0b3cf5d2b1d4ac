/*
 * Sends simulated touches at laid-out elements and checks which of them receive the pointer's
 * events, and in what order. The fixture makes one event system and one canvas for each test.
 * Layout is given in canvas units while touches are in screen units, so a test takes an element's
 * centre through ScreenCentre and offsets that. Tap does a whole press and release; tests that
 * need the release elsewhere, a slide or a drag schedule the touches from the next frame on and
 * step past the last one. Results are gathered in counters and strings that the listeners capture
 * by reference, so these must outlive the last step.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class EventSystemTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        es = MakeEventSystem();
        canvas = MakeCanvas();
    }
    EventSystem* es = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, AClickReachesTheTopmostTargetOnly) {
    int below = 0, above = 0;
    MakeButton("Below", canvas, {0, 0}, {300, 300}, &below);
    Button* top = MakeButton("Above", canvas, {100, 0}, {300, 300}, &above);
    // At a canvas scale of 1, Below spans x from -150 to 150 and Above from -50 to 250. This point
    // is x = 0, inside both; the second tap is at -140, where only Below lies.
    Vector2 overlap = ScreenCentre(top->rectTransform()) - Vector2(100, 0);
    Tap(overlap);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Where only the lower one lies, it gets the click.
    Tap(overlap - Vector2(140, 0));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(EventSystemTest, WhatLetsAClickThroughToTheButtonBelow) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table can capture nothing; they get the
        // cover and its parent group's object instead.
        void (*cover)(Image& cover, GameObject& group);
        bool reachesBelow;
    };
    const Case cases[] = {
        {"a plain cover catches it", [](Image&, GameObject&) {}, false},
        {"a group that blocks no raycasts", [](Image&, GameObject& g) { g.AddComponent<CanvasGroup>()->BlocksRaycasts = false; }, true},
        {"a faded group still blocks", [](Image&, GameObject& g) { g.AddComponent<CanvasGroup>()->Alpha = 0; }, false},
        {"a cover that is no raycast target", [](Image& c, GameObject&) { c.RaycastTarget = false; }, true},
        {"an inactive cover", [](Image& c, GameObject&) { c.gameObject()->SetActive(false); }, true},
        {"a group that ignores its parent's letting through", [](Image& c, GameObject& g) {
             // The parent group lets clicks through, but the cover's own group stops looking
             // upwards, so the cover blocks again.
             g.AddComponent<CanvasGroup>()->BlocksRaycasts = false;
             c.gameObject()->AddComponent<CanvasGroup>()->IgnoreParentGroups = true;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        // The button and the group are siblings under one holder, the group added later and so
        // lying on top.
        RectTransform* holder = Element("Holder", canvas, {0, 0}, {1080, 1920});
        Button* b = MakeButton("Button", holder, {0, 0}, {200, 200}, &clicks);
        RectTransform* groupRt = Element("Group", holder, {0, 0}, {400, 400});
        Image* cover = Panel("Cover", groupRt, {0, 0}, {400, 400});
        c.cover(*cover, *groupRt->gameObject());
        Tap(ScreenCentre(b->rectTransform()));
        EXPECT_EQ(clicks, c.reachesBelow ? 1 : 0);
        // Removed at once, or this case's cover would still lie over the button of the next.
        Object::DestroyImmediate(holder->gameObject());
    }
}

TEST_F(EventSystemTest, AHigherSortingOrderIsOnTopWhateverTheOrderOfCreation) {
    Canvas* front = MakeCanvas("Front", 5);
    int back = 0, fore = 0;
    MakeButton("Back", canvas, {0, 0}, {200, 200}, &back);
    Button* f = MakeButton("Fore", front, {0, 0}, {200, 200}, &fore);
    Tap(ScreenCentre(f->rectTransform()));
    EXPECT_EQ(fore, 1);
    EXPECT_EQ(back, 0);
    // With the front canvas off its button no longer takes the tap, and the one behind at the same
    // place does.
    front->SetEnabled(false);
    Tap(ScreenCentre(f->rectTransform()));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(fore, 1);
}

TEST_F(EventSystemTest, PointerUpGoesToThePressedObjectButAClickNeedsTheReleaseOverIt) {
    Image* target = Panel("Target", canvas, {0, 0}, {200, 200});
    auto* trigger = target->gameObject()->AddComponent<EventTrigger>();
    std::string seen;
    trigger->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { seen += "down "; });
    trigger->AddListener(EventTriggerType::PointerUp, [&](PointerEventData&) { seen += "up "; });
    trigger->AddListener(EventTriggerType::PointerClick, [&](PointerEventData&) { seen += "click "; });
    int buttonClicks = 0;
    Button* button = MakeButton("Button", canvas, {0, 400}, {200, 200}, &buttonClicks);

    Vector2 on = ScreenCentre(target->rectTransform());
    // The target reaches only 100 units from its centre, so the release is well clear of it, and
    // on the side away from the button.
    Vector2 off = on + Vector2(0, -600);
    int f = Time::FrameCount() + 1;
    Source->TouchDown(f, 0, on).TouchUp(f + 1, 0, off);
    Step(3);
    // The "up" is heard although the finger was lifted elsewhere, and no "click" follows it.
    EXPECT_EQ(seen, "down up ");

    // The same for the button: pressed on it, released away, no click.
    Vector2 b = ScreenCentre(button->rectTransform());
    f = Time::FrameCount() + 1;
    Source->TouchDown(f, 0, b).TouchUp(f + 1, 0, b + Vector2(300, 0));
    Step(3);
    EXPECT_EQ(buttonClicks, 0);
    Tap(b);
    EXPECT_EQ(buttonClicks, 1);

    // A disabled trigger hears nothing.
    trigger->SetEnabled(false);
    seen.clear();
    Tap(on);
    EXPECT_EQ(seen, "");
}

TEST_F(EventSystemTest, AFingerEntersAndLeavesWhatItSlidesOver) {
    std::string seen;
    // The name is copied into each listener because the parameter is gone once watch returns,
    // while the string they add to is shared.
    auto watch = [&](Image* img, const std::string& name) {
        auto* t = img->gameObject()->AddComponent<EventTrigger>();
        t->AddListener(EventTriggerType::PointerEnter, [&seen, name](PointerEventData&) { seen += "+" + name; });
        t->AddListener(EventTriggerType::PointerExit, [&seen, name](PointerEventData&) { seen += "-" + name; });
    };
    Image* row = Panel("Row", canvas, {0, 0}, {600, 200});
    Image* a = Panel("A", row, {-150, 0}, {200, 200});
    Image* b = Panel("B", row, {150, 0}, {200, 200});
    watch(row, "row");
    watch(a, "a");
    watch(b, "b");
    int f = Time::FrameCount() + 1;
    Vector2 pa = ScreenCentre(a->rectTransform()), pb = ScreenCentre(b->rectTransform());
    // A single move takes the finger from A to B, both inside the row, so the row is neither left
    // nor entered again on the way.
    Source->TouchDown(f, 0, pa).TouchMove(f + 1, 0, pb).TouchUp(f + 2, 0, pb);
    Step(4);
    // Into A (and the row around it), across to B within the row, then off the screen's glass.
    EXPECT_EQ(seen, "+a+row-a+b-b-row");
    // Lifted where it came down: A is left before the row around it.
    seen.clear();
    Tap(pa);
    EXPECT_EQ(seen, "+a+row-a-row");
}

TEST_F(EventSystemTest, AButtonThatIsNotInteractableIgnoresClicks) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    b->Interactable = false;
    Tap(ScreenCentre(b->rectTransform()));
    EXPECT_EQ(clicks, 0);
    b->Interactable = true;
    // The button's own flag is on again here, so only the group can be what stops the click.
    b->gameObject()->AddComponent<CanvasGroup>()->Interactable = false;
    Tap(ScreenCentre(b->rectTransform()));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, IsPointerOverTheInterface) {
    Image* panel = Panel("Panel", canvas, {0, 0}, {200, 200});
    Vector2 on = ScreenCentre(panel->rectTransform());
    EXPECT_TRUE(es->IsPointerOverGameObjectAt(on));
    EXPECT_FALSE(es->IsPointerOverGameObjectAt(on + Vector2(0, 300)));
    std::vector<RaycastResult> hits;
    PointerEventData e;
    e.position = on;
    // A child of the panel, drawn over its middle, so the point lies in both.
    Image* over = Panel("Over", panel, {0, 0}, {50, 50});
    es->RaycastAll(e, hits);
    // Hits come topmost first, the child before the parent it covers.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject.Get(), over->gameObject());
    EXPECT_EQ(hits[1].gameObject.Get(), panel->gameObject());
}

TEST_F(EventSystemTest, AMaskHidesWhatLiesOutsideItFromThePointer) {
    Image* view = Panel("View", canvas, {0, 0}, {200, 200});
    view->gameObject()->AddComponent<RectMask2D>();
    int clicks = 0;
    // The view spans y from -100 to 100 and the button from 50 to 250, so only the strip from 50
    // to 100 can be clicked. At a scale of 1 the taps fall at 230 and 70: both on the button, only
    // the second within the mask.
    Button* b = MakeButton("Row", view, {0, 150}, {200, 200}, &clicks);
    Vector2 c = ScreenCentre(b->rectTransform());
    Tap(c + Vector2(0, 80));  // above the mask
    EXPECT_EQ(clicks, 0);
    Tap(c - Vector2(0, 80));  // inside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DraggingAScrollViewMovesItsContentAndCancelsTheButtonsClick) {
    Image* view = Panel("View", canvas, {0, 0}, {400, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    RectTransform* content = Element("Content", view, {0, 0}, {400, 1200});
    // With pivot and anchors at the top centre, an anchored y of 0 means the content's top edge
    // meets the view's, and a positive y means it is scrolled up.
    content->SetPivot({0.5f, 1.0f});
    content->SetAnchorMin({0.5f, 1.0f});
    content->SetAnchorMax({0.5f, 1.0f});
    content->SetAnchoredPosition({0, 0});
    int clicks = 0;
    Button* row = MakeButton("Row", content, {0, 0}, {400, 100}, &clicks);
    row->rectTransform()->SetAnchorMin({0.5f, 1.0f});
    row->rectTransform()->SetAnchorMax({0.5f, 1.0f});
    row->rectTransform()->SetAnchoredPosition({0, -100});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->Content = Ref<RectTransform>(content);
    scroll->Horizontal = false;
    // Without inertia the content stops where the finger lets go, so the distance can be checked
    // exactly.
    scroll->Inertia = false;

    Vector2 from = ScreenCentre(row->rectTransform());
    Vector2 to = from + Vector2(0, 150);
    Source->Drag(Time::FrameCount() + 1, from, to, 5);
    Step(9);
    EXPECT_EQ(clicks, 0);
    float s = canvas->scaleFactor();
    // The drag is 150 in screen units and the position is in canvas units, hence the division by
    // the scale.
    EXPECT_NEAR(content->AnchoredPosition().y, 150 / s, 1.0f);
    // Dragging the other way past the top holds the content at its start.
    Source->Drag(Time::FrameCount() + 1, from, from - Vector2(0, 600), 5);
    Step(9);
    EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(EventSystemTest, NoEventSystemMeansNoEvents) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    // Immediate, because the next line already expects that there is no current event system.
    Object::DestroyImmediate(es->gameObject());
    EXPECT_EQ(EventSystem::current(), nullptr);
    Tap(ScreenCentre(b->rectTransform()));
    EXPECT_EQ(clicks, 0);
}

}  // namespace
