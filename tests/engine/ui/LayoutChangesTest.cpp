// The frame lays out again what changed, and only that: each change below, made between
// frames with no call to lay anything out, shows in the frames that follow exactly as a full
// layout would place it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Each test gets a canvas of its own. Changes are followed by Step alone, and ForceUpdateCanvases
// is called only after the frame's result has been read, since an earlier call would hide a change
// the frame had missed.
class LayoutChangesTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }

    // A row laid out from its left: A (100 wide), B (50), C (100), 10 apart.
    struct Row {
        RectTransform* row = nullptr;
        HorizontalLayoutGroup* group = nullptr;
        RectTransform *a = nullptr, *b = nullptr, *c = nullptr;
    };
    // With both forced expansions off, the 130 units left over in the 400 wide row stay at its
    // right end: A starts at 0, B at 100 + 10 = 110 and C at 110 + 50 + 10 = 170. The closing Step
    // settles the row, so a later change is made to something already laid out.
    Row MakeRow() {
        Row r;
        r.row = Element("Row", canvas, {0, 0}, {400, 100});
        r.group = r.row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        r.group->SetSpacing(10);
        r.group->SetChildForceExpandWidth(false);
        r.group->SetChildForceExpandHeight(false);
        r.a = Element("A", r.row, {0, 0}, {100, 40});
        r.b = Element("B", r.row, {0, 0}, {50, 40});
        r.c = Element("C", r.row, {0, 0}, {100, 40});
        Step();
        return r;
    }
    // The left edge of an element from its row's left edge.
    static float Left(const RectTransform* rt) {
        // Corner 0 is the bottom left. World corners carry the canvas's scale, so the difference
        // is divided by it to give interface units. The parent must have a rect transform too.
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        Vector3 row[4];
        RectTransform::Of(rt->transform()->parent()->gameObject())->GetWorldCorners(row);
        return (corners[0].x - row[0].x) / rt->transform()->LossyScale().x;
    }
    // Every element's place on the screen under the canvas.
    std::vector<Vector3> Places() const {
        std::vector<Vector3> out;
        // The order of the walk depends on the hierarchy alone, so two calls on an unchanged tree
        // can be compared index by index.
        std::vector<Transform*> stack{canvas->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            // The children have not been pushed yet, so this leaves out the whole branch below as
            // well.
            if (t->gameObject()->IsDestroying()) continue;
            out.push_back(t->Position());
            for (Transform* c : t->Children()) stack.push_back(c);
        }
        return out;
    }

    Canvas* canvas = nullptr;
};

TEST_F(LayoutChangesTest, EachChangeIsLaidOutByTheNextFrameAsAFullLayoutPlacesIt) {
    struct Case {
        std::string what;
        std::function<RectTransform*(Row&)> change;  // answers the element to look at
        float left;                                  // its left edge after the next frame
    };
    // Each expected edge is the sum of what stands before the element. B grown to 80 gives 100 +
    // 10 + 80 + 10 = 200, a row without B gives 100 + 10 = 110, and D follows all three at 170 +
    // 100 + 10 = 280.
    const std::vector<Case> cases = {
        {"a child grows", [](Row& r) { r.b->SetSizeDelta({80, 40}); return r.c; }, 200},
        {"a child made inactive", [](Row& r) { r.b->gameObject()->SetActive(false); return r.c; }, 110},
        {"a child destroyed", [](Row& r) { Object::Destroy(r.b->gameObject()); return r.c; }, 110},
        {"a child added", [](Row& r) { return Element("D", r.row, {0, 0}, {30, 40}); }, 280},
        {"a child moved to the front", [](Row& r) { r.c->transform()->SetAsFirstSibling(); return r.a; }, 110},
        {"a child moved to another row",
         [this](Row& r) {
             // MakeRow runs a frame before the move, so both rows are settled when B leaves one
             // for the other.
             Row other = MakeRow();
             r.b->transform()->SetParent(other.row->transform(), false);
             return r.c;
         },
         110},
        {"a child left out of the layout",
         [](Row& r) {
             r.b->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
             return r.c;
         },
         110},
        {"the group's spacing widened", [](Row& r) { r.group->SetSpacing(20); return r.c; }, 190},
        {"the group's padding", [](Row& r) { r.group->SetPadding({30, 0, 0, 0}); return r.c; }, 200},
        {"the group switched off",
         [](Row& r) {
             // C is displaced while the group is off and no size changes, so switching the group
             // back on must itself bring the layout that returns C to 170.
             r.group->SetEnabled(false);
             r.c->SetAnchoredPosition({0, 0});
             r.group->SetEnabled(true);
             return r.c;
         },
         170},
        {"a child's position set on its transform",
         [](Row& r) {
             r.c->transform()->SetLocalPosition({0, 0, 0});
             return r.c;
         },
         170},
        {"the row's anchors stretched across the canvas",
         [](Row& r) {
             // With its anchors apart the row becomes 400 units wider than the canvas. Left
             // measures from the row's own edge, so C still reads 170 once the children have
             // followed that edge.
             r.row->SetAnchorMin({0, 0.5f});
             r.row->SetAnchorMax({1, 0.5f});
             return r.c;
         },
         170},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row row = MakeRow();
        // Confirms the starting place, so that a case expecting 170 shows the change was undone or
        // absorbed.
        ASSERT_NEAR(Left(row.c), 170, 1e-3f);
        RectTransform* look = c.change(row);
        Step(2);  // a destroyed child leaves at the end of the first
        EXPECT_NEAR(Left(look), c.left, 1e-3f);
        // Nothing is left for a full layout to move.
        const std::vector<Vector3> framed = Places();
        Canvas::ForceUpdateCanvases();
        const std::vector<Vector3> full = Places();
        ASSERT_EQ(framed.size(), full.size());
        for (size_t i = 0; i < full.size(); ++i) EXPECT_EQ(framed[i], full[i]) << "element " << i;
        Object::DestroyImmediate(row.row->gameObject());
        // Destroying a child alters the canvas's own list, so the loop runs over a copy. It also
        // clears the second row that one case makes.
        for (Transform* t : std::vector<Transform*>(canvas->transform()->Children()))
            Object::DestroyImmediate(t->gameObject());
        Step();
    }
}

TEST_F(LayoutChangesTest, ATextThatGrowsWidensItsPlaceInARowThatSizesItsChildren) {
    RectTransform* row = Element("Row", canvas, {0, 0}, {900, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    // Forced expansion would share out the spare width of the 900 unit row, and After would no
    // longer start where the text's preferred width ends.
    group->SetChildForceExpandWidth(false);
    auto* text = Element("Label", row, {0, 0}, {10, 40})->gameObject()->AddComponent<Text>();
    text->FontSize = 40;
    text->HorizontalOverflow = HorizontalWrapMode::Overflow;
    text->SetText("12");
    RectTransform* after = Element("After", row, {0, 0}, {50, 40});
    Step();
    const float narrow = Left(after);
    EXPECT_NEAR(narrow, text->PreferredWidth(), 1e-3f);
    text->SetText("12 345 678");
    Step();
    // Shows that the longer text really moved After; the next check alone would also hold if the
    // preferred width had stayed the same.
    EXPECT_GT(Left(after), narrow);
    EXPECT_NEAR(Left(after), text->PreferredWidth(), 1e-3f);
}

TEST_F(LayoutChangesTest, ACanvasIsLaidOutAgainWhenTheScreenChangesSize) {
    RectTransform* corner = Element("Corner", canvas, {0, 0}, {100, 100});
    // Both anchors sit on the canvas's top right corner and the pivot is central, so the element's
    // centre reads out the canvas's size: 1080 across at first, then 1440 by 1920.
    corner->SetAnchorMin({1, 1});
    corner->SetAnchorMax({1, 1});
    Step();
    EXPECT_NEAR(ScreenCentre(corner).x, 1080, 1e-2f);
    SetScreen(1440, 1920);
    Step();
    EXPECT_NEAR(ScreenCentre(corner).x, 1440, 1e-2f);
    EXPECT_NEAR(ScreenCentre(corner).y, 1920, 1e-2f);
}

}  // namespace
