#pragma once
// Layout groups place their children: in a row, in a column, or in a grid of cells, inside
// their padding, aligned by the child alignment. A child with a LayoutElement that ignores
// layout, and inactive children, are left alone (their neighbours close up).
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

struct RectOffset {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
    bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public UiBehaviour, public ILayoutElement {
public:
    RectOffset Padding;
    TextAnchor ChildAlignment = TextAnchor::UpperLeft;

    UiRole Role() const override { return UiRole::LayoutGroup; }
    // Places the children in the group's current rectangle.
    virtual void SetLayout() = 0;
    // The children it places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    float PaddingOn(int axis) const { return static_cast<float>(axis == 0 ? Padding.Horizontal() : Padding.Vertical()); }
    // Anchors the child to the group's top left and puts it `pos` in from that edge along the
    // axis, with `size` (or its own size when negative).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing = 0.0f;
    bool ChildForceExpandWidth = true;
    bool ChildForceExpandHeight = true;
    // Whether the group sets its children's sizes (from their layout sizes) or keeps them.
    bool ChildControlWidth = false;
    bool ChildControlHeight = false;

    void SetLayout() override;
    float LayoutMin(int axis) const override;
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    Totals CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis);
    bool _vertical;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize = {100.0f, 100.0f};
    Vector2 Spacing;
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Constraint GridConstraint = Constraint::Flexible;
    int ConstraintCount = 2;

    void SetLayout() override;
    float LayoutMin(int axis) const override { return LayoutPreferred(axis); }
    float LayoutPreferred(int axis) const override;

private:
    void CellCounts(int count, int& columns, int& rows) const;
};

class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    bool IgnoreLayout = false;
    float MinWidth = -1.0f, MinHeight = -1.0f;
    float PreferredWidth = -1.0f, PreferredHeight = -1.0f;
    float FlexibleWidth = -1.0f, FlexibleHeight = -1.0f;

    UiRole Role() const override { return UiRole::LayoutElement; }
    float LayoutMin(int axis) const override { return axis == 0 ? MinWidth : MinHeight; }
    float LayoutPreferred(int axis) const override { return axis == 0 ? PreferredWidth : PreferredHeight; }
    float LayoutFlexible(int axis) const override { return axis == 0 ? FlexibleWidth : FlexibleHeight; }
};

}  // namespace engine
