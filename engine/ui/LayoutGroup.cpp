/*
 * Measures interface elements and places the children of row, column and grid groups.
 * LayoutSystem::Run walks the tree from the top and calls SetLayout on each enabled group, which
 * sizes and positions its direct children. Sizes come from LayoutUtility, which asks an object's
 * components; a nested group answers by measuring its own children, so questions travel down the
 * tree and totals come back up. Axis 0 is horizontal and axis 1 vertical, and positions are
 * measured from the left and the top edge.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The value the object's layout elements give, by `pick`: a LayoutElement's own setting wins;
// otherwise the largest of the others; -1 when none says.
template <typename F>
float Combined(const RectTransform* rt, F pick) {
    // With an image asking for 100 and a LayoutElement setting 60, the result is 60; if the
    // LayoutElement gives a negative value, it is 100.
    if (!rt) return -1.0f;
    float other = -1.0f, own = -1.0f;
    for (UiBehaviour* b : UiBehaviour::On(rt->gameObject())) {
        if (b->IsDestroying() || !b->enabled()) continue;
        const ILayoutElement* e = nullptr;
        // The role decides which class the component is cast to, so a behaviour's role must match
        // its real type.
        switch (b->Role()) {
            case UiRole::Graphic: e = static_cast<const Graphic*>(b); break;
            case UiRole::LayoutGroup: e = static_cast<const LayoutGroup*>(b); break;
            case UiRole::LayoutElement: e = static_cast<const LayoutElement*>(b); break;
            default: break;
        }
        if (!e) continue;
        float v = pick(*e);
        if (b->Role() == UiRole::LayoutElement) {
            // Among several LayoutElements on one object, the last that sets a value counts.
            if (v >= 0.0f) own = v;
        } else {
            other = std::max(other, v);
        }
    }
    return own >= 0.0f ? own : other;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rt, int axis) {
    return std::max(0.0f, Combined(rt, [axis](const ILayoutElement& e) { return e.LayoutMin(axis); }));
}

// Never less than the minimum: a preferred size of 50 with a minimum of 80 gives 80.
float LayoutUtility::GetPreferredSize(const RectTransform* rt, int axis) {
    float p = std::max(0.0f, Combined(rt, [axis](const ILayoutElement& e) { return e.LayoutPreferred(axis); }));
    return std::max(GetMinSize(rt, axis), p);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rt, int axis) {
    return std::max(0.0f, Combined(rt, [axis](const ILayoutElement& e) { return e.LayoutFlexible(axis); }));
}

// Needs a non-null rt, unlike the size queries, which read null as 0.
bool LayoutUtility::IgnoresLayout(const RectTransform* rt) {
    for (UiBehaviour* b : UiBehaviour::On(rt->gameObject()))
        if (b->Role() == UiRole::LayoutElement && b->enabled() && !b->IsDestroying() &&
            static_cast<const LayoutElement*>(b)->IgnoreLayout())
            return true;
    return false;
}

// An inactive object ends the walk for its whole subtree. A group runs before its children are
// visited, because a nested group reads its own rectangle, which the parent may just have resized.
void LayoutSystem::Run(Transform* root) {
    GameObject* go = root->gameObject();
    if (!go->activeInHierarchy()) return;
    for (UiBehaviour* b : UiBehaviour::On(go))
        if (b->Role() == UiRole::LayoutGroup && b->enabled() && !b->IsDestroying()) static_cast<LayoutGroup*>(b)->SetLayout();
    for (Transform* child : root->Children()) Run(child);
}

// The children that take part, in sibling order: switched on themselves, having a RectTransform
// and not opting out. Measuring and placing both use this list, so they agree on who is counted.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform()->Children()) {
        if (!t->gameObject()->activeSelf()) continue;
        auto* rt = RectTransform::Of(t->gameObject());
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

// Relies on the alignment values running row by row in threes: 5 gives 2 * 0.5 = 1 across and 1 *
// 0.5 = 0.5 down, which is right and middle.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(_childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// Distance from the left or top edge to the content. With 200 available, a content of 100, a total
// padding of 20 and 10 of it on the near side, the surplus is 80, and centring gives 10 + 40 = 50.
// If the content is too large the surplus is negative and the overflow is shared out by the same
// alignment.
float LayoutGroup::StartOffset(int axis, float requiredWithoutPadding) const {
    float required = requiredWithoutPadding + PaddingOn(axis);
    float available = rectTransform()->GetRect().Size()[axis];
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? Padding().Left : Padding().Top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // Both anchors sit on the parent's top left corner, so the size delta is the child's actual
    // size and the position is an offset from that corner.
    child->SetAnchorMin({0.0f, 1.0f});
    child->SetAnchorMax({0.0f, 1.0f});
    Vector2 sd = child->SizeDelta();
    // A negative size means keep the child's own size and only move it.
    if (size >= 0.0f) {
        sd[axis] = size;
        child->SetSizeDelta(sd);
    }
    float s = sd[axis];
    Vector2 ap = child->AnchoredPosition();
    // The anchored position refers to the pivot, and y grows upwards while pos grows downwards.
    // For a pos of 10, size 40 and pivot y 0.5, the result is -10 - 20 = -30.
    ap[axis] = axis == 0 ? pos + s * child->Pivot()[axis] : -pos - s * (1.0f - child->Pivot()[axis]);
    child->SetAnchoredPosition(ap);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform* child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    bool expand = axis == 0 ? _forceExpandWidth : _forceExpandHeight;
    // A child whose size the group does not control counts with its present size as both minimum
    // and preferred.
    if (!control) {
        min = child->SizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Forced expansion gives each child at least one share of spare room. An uncontrolled child
    // keeps its size and just gets a larger slot.
    if (expand) flexible = std::max(flexible, 1.0f);
}

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis) const {
    float padding = PaddingOn(axis);
    Totals t{padding, padding, 0.0f};
    // True when the axis runs across the line of children: the width of a column or the height of
    // a row. Across, the largest child decides; along, the children add up.
    bool across = _vertical != (axis == 1);
    auto children = LayoutChildren();
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        if (across) {
            t.min = std::max(mn + padding, t.min);
            t.preferred = std::max(pr + padding, t.preferred);
            t.flexible = std::max(fl, t.flexible);
        } else {
            t.min += mn + _spacing;
            t.preferred += pr + _spacing;
            t.flexible += fl;
        }
    }
    // The loop adds a gap after each child, so the last one is taken off. Preferred sizes 50 and
    // 70 with spacing 10 and padding 20 give 20 + 60 + 80 - 10 = 150.
    if (!across && !children.empty()) {
        t.min -= _spacing;
        t.preferred -= _spacing;
    }
    t.preferred = std::max(t.min, t.preferred);
    return t;
}

float HorizontalOrVerticalLayoutGroup::LayoutMin(int axis) const { return CalcAlongAxis(axis).min; }
float HorizontalOrVerticalLayoutGroup::LayoutPreferred(int axis) const { return CalcAlongAxis(axis).preferred; }
float HorizontalOrVerticalLayoutGroup::LayoutFlexible(int axis) const { return CalcAlongAxis(axis).flexible; }

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis) {
    float size = rectTransform()->GetRect().Size()[axis];
    bool control = axis == 0 ? _controlWidth : _controlHeight;
    float alignment = AlignmentOnAxis(axis);
    bool across = _vertical != (axis == 1);
    auto children = LayoutChildren();
    if (across) {
        float inner = size - PaddingOn(axis);
        for (RectTransform* c : children) {
            float mn, pr, fl;
            ChildSizes(c, axis, mn, pr, fl);
            // A child fills the inner size if it is flexible, else stops at its preferred size,
            // and never goes below its minimum. With a size of 200, inner 180, minimum 50 and
            // preferred 100, it gets 100, or 180 when flexible. The inner max keeps the upper
            // bound from falling below the lower one, which std::clamp requires.
            float required = std::clamp(inner, mn, std::max(mn, fl > 0.0f ? size : pr));
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(c, axis, start, required);
            } else {
                // An uncontrolled child is aligned within its slot: a slot of 180 around a child
                // of 100, centred, shifts it by 40.
                float offset = (required - c->SizeDelta()[axis]) * alignment;
                SetChildAlongAxis(c, axis, start + offset);
            }
        }
        return;
    }
    Totals totals = CalcAlongAxis(axis);
    float pos = static_cast<float>(axis == 0 ? Padding().Left : Padding().Top);
    float flexMultiplier = 0.0f;
    float surplus = size - totals.preferred;
    if (surplus > 0.0f) {
        // When no child is flexible, the whole line is shifted by the alignment. Padding is taken
        // off first because StartOffset adds it again.
        if (totals.flexible == 0.0f) pos = StartOffset(axis, totals.preferred - PaddingOn(axis));
        else flexMultiplier = surplus / totals.flexible;
    }
    float lerp = 0.0f;
    // How far the children grow from minimum to preferred: totals of 100 and 200 in a size of 150
    // give 0.5. Below the total minimum it stays 0, so the children keep their minimum and
    // overflow. The test avoids dividing by zero when the totals are equal.
    if (totals.min != totals.preferred) lerp = std::clamp((size - totals.min) / (totals.preferred - totals.min), 0.0f, 1.0f);
    for (RectTransform* c : children) {
        float mn, pr, fl;
        ChildSizes(c, axis, mn, pr, fl);
        float s = mn + (pr - mn) * lerp + fl * flexMultiplier;
        if (control) {
            SetChildAlongAxis(c, axis, pos, s);
        } else {
            float offset = (s - c->SizeDelta()[axis]) * alignment;
            SetChildAlongAxis(c, axis, pos + offset);
        }
        // Advances by the slot, not by the child's own size, so uncontrolled children keep their
        // even distribution.
        pos += s + _spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    // Widths go first, so an element whose height depends on its width is measured at its new
    // width.
    SetChildrenAlongAxis(0);
    SetChildrenAlongAxis(1);
}

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    Vector2 size = rectTransform()->GetRect().Size();
    columns = rows = 1;
    // At least 1, since it is used as a divisor below.
    int n = std::max(1, _constraintCount);
    if (_constraint == Constraint::FixedColumnCount) {
        columns = n;
        // Rounds up so that a part-filled row counts: 7 children in 3 columns need 2 + 1 = 3 rows.
        if (count > columns) rows = count / columns + (count % columns > 0 ? 1 : 0);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = n;
        if (count > rows) columns = count / rows + (count % rows > 0 ? 1 : 0);
    } else {
        // One spacing is added to the room because n cells have only n - 1 gaps: a room of 320
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding
        // from losing a cell that fits exactly.
        columns = _cellSize.x + _spacing.x <= 0.0f
                      ? INT_MAX
                      : std::max(1, static_cast<int>(std::floor((size.x - Padding().Horizontal() + _spacing.x + 0.001f) /
                                                                (_cellSize.x + _spacing.x))));
        rows = _cellSize.y + _spacing.y <= 0.0f
                   ? INT_MAX
                   : std::max(1, static_cast<int>(std::floor((size.y - Padding().Vertical() + _spacing.y + 0.001f) /
                                                             (_cellSize.y + _spacing.y))));
    }
}

float GridLayoutGroup::LayoutPreferred(int axis) const {
    int count = static_cast<int>(LayoutChildren().size());
    int columns = 1, rows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = std::max(1, _constraintCount);
        rows = (count + columns - 1) / columns;
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = std::max(1, _constraintCount);
        columns = (count + rows - 1) / rows;
    } else {
        // Without a constraint the grid asks for a near-square shape, independent of its current
        // rectangle: 7 children give a root of about 2.65, so 3 columns and 3 rows.
        columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
        rows = (count + columns - 1) / columns;
    }
    int cells = axis == 0 ? columns : std::max(rows, 1);
    return PaddingOn(axis) + cells * _cellSize[axis] + (cells - 1) * _spacing[axis];
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int count = static_cast<int>(children.size());
    // Also keeps the clamps below valid, as their upper bound would otherwise be 0 and less than
    // the lower one.
    if (count == 0) return;
    int cellsX = 1, cellsY = 1;
    CellCounts(count, cellsX, cellsY);
    // The corner's value holds the right side in its remainder by 2 and the bottom in its
    // quotient, so 3 is the bottom right.
    int cornerX = static_cast<int>(_startCorner) % 2, cornerY = static_cast<int>(_startCorner) / 2;
    int perMain, actualX, actualY;
    if (_startAxis == Axis::Horizontal) {
        perMain = cellsX;
        // Only the cells in use count towards the aligned block, so a few children in a wide grid
        // are aligned as a small block. With 5 children and 3 columns, a horizontal fill uses 3 by
        // 2 cells if two rows fit; cells of 100 with gaps of 10 then need 320 by 210.
        actualX = std::clamp(cellsX, 1, count);
        actualY = std::clamp(cellsY, 1, (count + perMain - 1) / perMain);
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, count);
        actualX = std::clamp(cellsX, 1, (count + perMain - 1) / perMain);
    }
    Vector2 required(actualX * _cellSize.x + (actualX - 1) * _spacing.x, actualY * _cellSize.y + (actualY - 1) * _spacing.y);
    Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        int x, y;
        if (_startAxis == Axis::Horizontal) {
            x = i % perMain;
            y = i / perMain;
        } else {
            x = i / perMain;
            y = i % perMain;
        }
        // Mirrors the index within the used columns: with 3 of them, column 0 becomes 2, so
        // filling starts at the right.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[i], 0, start.x + (_cellSize.x + _spacing.x) * x, _cellSize.x);
        SetChildAlongAxis(children[i], 1, start.y + (_cellSize.y + _spacing.y) * y, _cellSize.y);
    }
}

}  // namespace engine
