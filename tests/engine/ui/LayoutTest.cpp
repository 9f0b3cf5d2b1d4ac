/*
 * Checks where the vertical, horizontal and grid groups put their children, and how large they
 * make them, with expected numbers worked out by hand. A test builds a small tree under the
 * fixture's canvas, calls Canvas::ForceUpdateCanvases and reads each child through InParent. That
 * call has to come between a change and its reading, because no frame is run here. Parents have
 * central pivots, so a 600 high column runs from y = 300 down to -300.
 */
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;

namespace {

class LayoutTest : public pf::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    // A child's rectangle in its parent's space: (left, bottom, width, height).
    static Rect InParent(const RectTransform* rt) {
        Vector3 c[4];
        rt->GetLocalCorners(c);
        Transform* p = rt->transform()->parent();
        // Corners 0 and 2 are the bottom left and top right. Going through world space and back
        // into the parent's space cancels the canvas's scale, so results are in interface units.
        Vector3 a = p->InverseTransformPoint(rt->transform()->TransformPoint(c[0]));
        Vector3 b = p->InverseTransformPoint(rt->transform()->TransformPoint(c[2]));
        return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AVerticalGroupStacksItsChildrenAndClosesUpOverIgnoredOnes) {
    RectTransform* column = Element("Column", canvas, {0, 0}, {200, 600});
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(10);
    group->SetPadding({5, 5, 20, 0});
    // Without this the column's spare 600 - 290 = 310 units would be spread among the children and
    // the tops below would not hold.
    group->SetChildForceExpandHeight(false);
    group->SetChildForceExpandWidth(false);
    RectTransform* a = Element("A", column, {0, 0}, {100, 100});
    RectTransform* b = Element("B", column, {0, 0}, {100, 50});
    RectTransform* c = Element("C", column, {0, 0}, {100, 100});
    Canvas::ForceUpdateCanvases();
    // From the top (y = 300), inside the padding, in sibling order.
    EXPECT_NEAR(InParent(a).YMax(), 280, 1e-3f);
    // A's top is 300 - 20 = 280, B's is 280 - 100 - 10 = 170 and C's is 170 - 50 - 10 = 110.
    EXPECT_NEAR(InParent(b).YMax(), 170, 1e-3f);
    EXPECT_NEAR(InParent(c).YMax(), 110, 1e-3f);
    EXPECT_NEAR(InParent(a).XMin(), -95, 1e-3f);
    // Axis 1 is the vertical one; the bottom padding is 0, so only the top's 20 appears in the
    // sum.
    EXPECT_NEAR(group->LayoutPreferred(1), 20 + 100 + 10 + 50 + 10 + 100, 1e-3f);

    // B leaves the layout: C moves up into its place.
    b->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(InParent(c).YMax(), 170, 1e-3f);
    // And so does an inactive child.
    a->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(InParent(c).YMax(), 280, 1e-3f);
    // Reordering the siblings reorders the column.
    a->gameObject()->SetActive(true);
    // B is still ignored, so the order is now C then A, and A's top is 280 - 100 - 10 = 170.
    c->transform()->SetAsFirstSibling();
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(InParent(c).YMax(), 280, 1e-3f);
    EXPECT_NEAR(InParent(a).YMax(), 170, 1e-3f);
}

TEST_F(LayoutTest, AHorizontalGroupThatControlsSizesSharesTheWidthByFlexibility) {
    RectTransform* row = Element("Row", canvas, {0, 0}, {400, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetChildControlWidth(true);
    group->SetChildControlHeight(true);
    group->SetChildForceExpandWidth(false);
    group->SetSpacing(0);
    RectTransform* fixed = Element("Fixed", row, {0, 0}, {10, 10});
    auto* fe = fixed->gameObject()->AddComponent<LayoutElement>();
    fe->SetPreferredWidth(100);
    RectTransform* grow1 = Element("Grow1", row, {0, 0}, {10, 10});
    grow1->gameObject()->AddComponent<LayoutElement>()->SetFlexibleWidth(1);
    RectTransform* grow3 = Element("Grow3", row, {0, 0}, {10, 10});
    grow3->gameObject()->AddComponent<LayoutElement>()->SetFlexibleWidth(3);
    // The fixed element takes its preferred 100 and the other two ask for no width beforehand. The
    // remaining 300 is split 1 to 3, giving 75 and 225, and the last one ends on the row's right
    // edge at 200.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(InParent(fixed).width, 100, 1e-3f);
    EXPECT_NEAR(InParent(grow1).width, 75, 1e-3f);
    EXPECT_NEAR(InParent(grow3).width, 225, 1e-3f);
    EXPECT_NEAR(InParent(grow3).XMax(), 200, 1e-3f);
    // Height expansion was left on, so the controlled height is the row's 100 and not the
    // element's own 10.
    EXPECT_NEAR(InParent(fixed).height, 100, 1e-3f);
}

TEST_F(LayoutTest, AGridFillsRowsFromTheTopLeft) {
    RectTransform* box = Element("Grid", canvas, {0, 0}, {330, 400});
    auto* grid = box->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Element("Cell" + std::to_string(i), box, {0, 0}, {1, 1}));
    Canvas::ForceUpdateCanvases();
    // Three columns fit in 330.
    EXPECT_NEAR(InParent(cells[0]).XMin(), -165, 1e-3f);
    // Three cells need 3 * 100 + 2 * 10 = 320 and a fourth would need 430. Columns are 110 apart
    // and rows 60 apart, so cell 3 opens the second row at 200 - 60 = 140.
    EXPECT_NEAR(InParent(cells[2]).XMin(), -165 + 220, 1e-3f);
    EXPECT_NEAR(InParent(cells[3]).XMin(), -165, 1e-3f);
    EXPECT_NEAR(InParent(cells[3]).YMax(), 200 - 60, 1e-3f);
    EXPECT_NEAR(InParent(cells[4]).width, 100, 1e-3f);
    grid->SetGridConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    Canvas::ForceUpdateCanvases();
    // With two columns, cell 2 opens the second row and cell 4 the third, two steps of 60 below
    // the top.
    EXPECT_NEAR(InParent(cells[2]).XMin(), -165, 1e-3f);
    EXPECT_NEAR(InParent(cells[4]).YMax(), 200 - 120, 1e-3f);
}

}  // namespace
