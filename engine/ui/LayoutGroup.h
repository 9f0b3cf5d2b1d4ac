/*
 * Holds the settings and size queries of the row, column and grid groups, and of an element that
 * states its own sizes. Each setter here ends in a Change helper, which stores the value and then
 * calls NoteLayoutChange. Sizes are asked for one axis at a time through LayoutMin,
 * LayoutPreferred and LayoutFlexible, and SetLayout then places children in whatever rectangle the
 * group has. An axis is 0 for horizontal and 1 for vertical throughout.
 */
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

// Whole-number margins for the four sides. Left 10 and Right 5 make Horizontal 15, which is what a
// group adds up as padding on axis 0.
struct RectOffset {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int Horizontal() const { return Left + Right; }
    int Vertical() const { return Top + Bottom; }
    bool operator==(const RectOffset&) const = default;
};

// The groups' and elements' settings are changed through their setters, which tell the layout.
class LayoutGroup : public UiBehaviour, public ILayoutElement {
public:
    const RectOffset& Padding() const { return _padding; }
    void SetPadding(const RectOffset& v) { Change(_padding, v); }
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor v) { Change(_childAlignment, v); }

    // Rows, columns and grids share this one role, so the role alone does not tell them apart.
    UiRole Role() const override { return UiRole::LayoutGroup; }
    // Places the children in the group's current rectangle.
    virtual void SetLayout() = 0;
    // The children it places, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    // Stores without comparing, so setting the value a setting already has still notes a layout
    // change. T is deduced from both arguments, so the setting and the new value must have exactly
    // the same type.
    template <typename T>
    void Change(T& setting, const T& v) {
        setting = v;
        NoteLayoutChange();
    }
    float AlignmentOnAxis(int axis) const;
    float StartOffset(int axis, float requiredWithoutPadding) const;
    // Axis 0 gives left plus right, and any other value gives top plus bottom, as a float for the
    // size sums.
    float PaddingOn(int axis) const { return static_cast<float>(axis == 0 ? _padding.Horizontal() : _padding.Vertical()); }
    // Anchors the child to the group's top left and puts it `pos` in from that edge along the
    // axis, with `size` (or its own size when negative).
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size = -1.0f);

private:
    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
};

// One class serves rows and columns: the code is written per axis, and _vertical says which axis
// the children follow. The constructor is protected, so the direction is chosen by a derived class
// and no setter changes it later.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float v) { Change(_spacing, v); }
    bool ChildForceExpandWidth() const { return _forceExpandWidth; }
    void SetChildForceExpandWidth(bool v) { Change(_forceExpandWidth, v); }
    bool ChildForceExpandHeight() const { return _forceExpandHeight; }
    void SetChildForceExpandHeight(bool v) { Change(_forceExpandHeight, v); }
    // Whether the group sets its children's sizes (from their layout sizes) or keeps them.
    bool ChildControlWidth() const { return _controlWidth; }
    void SetChildControlWidth(bool v) { Change(_controlWidth, v); }
    bool ChildControlHeight() const { return _controlHeight; }
    void SetChildControlHeight(bool v) { Change(_controlHeight, v); }

    void SetLayout() override;
    float LayoutMin(int axis) const override;
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    // The three sizes of one axis, summed from zero, so that a single pass over the children can
    // answer for all of them.
    struct Totals {
        float min = 0, preferred = 0, flexible = 0;
    };
    // Hands back its three results through the references; the child itself is the input, taken
    // one axis at a time.
    void ChildSizes(RectTransform* child, int axis, float& min, float& preferred, float& flexible) const;
    Totals CalcAlongAxis(int axis) const;
    void SetChildrenAlongAxis(int axis);
    bool _vertical;
    float _spacing = 0.0f;
    // By default a group shares out spare room on both axes but leaves the children's own sizes
    // alone, since the two control flags below start false.
    bool _forceExpandWidth = true;
    bool _forceExpandHeight = true;
    bool _controlWidth = false;
    bool _controlHeight = false;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells share one size, whatever sizes the children ask for, so the grid's own size follows from
// the cell size, the spacing and the number of columns and rows.
class GridLayoutGroup : public LayoutGroup {
public:
    // The values run 0 to 3 in this order, so odd ones are on the right and those from 2 up are at
    // the bottom. Keep the order if code comes to depend on that.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(const Vector2& v) { Change(_cellSize, v); }
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(const Vector2& v) { Change(_spacing, v); }
    Corner StartCorner() const { return _startCorner; }
    void SetStartCorner(Corner v) { Change(_startCorner, v); }
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis v) { Change(_startAxis, v); }
    Constraint GridConstraint() const { return _constraint; }
    void SetGridConstraint(Constraint v) { Change(_constraint, v); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int v) { Change(_constraintCount, v); }

    void SetLayout() override;
    // The minimum equals the preferred size, so a parent layout is never told that the grid can
    // shrink below it. LayoutFlexible is not overridden here, so the inherited answer stands.
    float LayoutMin(int axis) const override { return LayoutPreferred(axis); }
    float LayoutPreferred(int axis) const override;

private:
    // Turns a number of children into columns and rows, both returned through the references.
    void CellCounts(int count, int& columns, int& rows) const;
    Vector2 _cellSize = {100.0f, 100.0f};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    // Kept whatever the constraint is, so switching to a fixed column or row count picks up the
    // last number set, or 2.
    int _constraintCount = 2;
};

// Answers the size queries from stored numbers instead of working them out, and carries the flag
// that takes its object out of a group.
class LayoutElement : public UiBehaviour, public ILayoutElement {
public:
    bool IgnoreLayout() const { return _ignore; }
    void SetIgnoreLayout(bool v) { Change(_ignore, v); }
    float MinWidth() const { return _size[0][0]; }
    void SetMinWidth(float v) { Change(_size[0][0], v); }
    float MinHeight() const { return _size[0][1]; }
    void SetMinHeight(float v) { Change(_size[0][1], v); }
    float PreferredWidth() const { return _size[1][0]; }
    void SetPreferredWidth(float v) { Change(_size[1][0], v); }
    float PreferredHeight() const { return _size[1][1]; }
    void SetPreferredHeight(float v) { Change(_size[1][1], v); }
    float FlexibleWidth() const { return _size[2][0]; }
    void SetFlexibleWidth(float v) { Change(_size[2][0], v); }
    float FlexibleHeight() const { return _size[2][1]; }
    void SetFlexibleHeight(float v) { Change(_size[2][1], v); }

    UiRole Role() const override { return UiRole::LayoutElement; }
    // The axis indexes the table directly, so it must be 0 or 1. LayoutPreferred(0) reads the same
    // cell as PreferredWidth.
    float LayoutMin(int axis) const override { return _size[0][axis]; }
    float LayoutPreferred(int axis) const override { return _size[1][axis]; }
    float LayoutFlexible(int axis) const override { return _size[2][axis]; }

private:
    // Repeats the groups' helper because this class does not derive from LayoutGroup and cannot
    // reach its protected one.
    template <typename T>
    void Change(T& setting, const T& v) {
        setting = v;
        NoteLayoutChange();
    }
    bool _ignore = false;
    // Rows are the kind of size and columns the axis. All start at -1, so an untouched entry can
    // be told from a size deliberately set to 0.
    float _size[3][2] = {{-1.0f, -1.0f}, {-1.0f, -1.0f}, {-1.0f, -1.0f}};  // min, preferred, flexible
};

}  // namespace engine
