/*
 * Turns pointer positions into hue, saturation and value, and draws the square, the hue bar and
 * their markers as quads. A press chooses the part being dragged, later drag events stay with it,
 * and a pick ends in SetHsv, which clamps, updates the preview and notifies. Picking and drawing
 * both take their geometry from SquareRect and HueRect, so a change of layout belongs there.
 */
#include "engine/ui/ColorPicker.h"

#include <algorithm>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

engine::Color ColorPicker::CurrentColor() const { return engine::Color::HSVToRGB(_h, _s, _v).WithAlpha(_a); }

void ColorPicker::SetColor(const engine::Color& c, bool notify) {
    float h, s, v;
    engine::Color::RGBToHSV(c, h, s, v);
    // Grey has no hue of its own: keep the bar where it was.
    if (s > 0.0f && v > 0.0f) _h = h;
    _s = s;
    _v = v;
    _a = c.a;
    Changed(notify);
}

void ColorPicker::SetHsv(float h, float s, float v, bool notify) {
    _h = std::clamp(h, 0.0f, 1.0f);
    _s = std::clamp(s, 0.0f, 1.0f);
    _v = std::clamp(v, 0.0f, 1.0f);
    Changed(notify);
}

// The preview is updated even when `notify` is false, so it follows colours set from code.
// Listeners run last and find the new values already stored.
void ColorPicker::Changed(bool notify) {
    engine::Color c = CurrentColor();
    if (engine::Graphic* p = Preview.Get()) p->Color = c;
    if (notify) OnColorPicked.Invoke(c);
}

engine::Rect ColorPicker::SquareRect() const {
    engine::Rect r = rectTransform()->GetRect();
    // With the defaults (bar 24, gap 8) a rect 232 wide gives a square 200 wide. Below 32 the
    // difference turns negative, hence the floor at 0.
    float w = std::max(0.0f, r.width - HueBarWidth - Spacing);
    return engine::Rect(r.x, r.y, w, r.height);
}

engine::Rect ColorPicker::HueRect() const {
    engine::Rect r = rectTransform()->GetRect();
    float w = std::min(HueBarWidth, r.width);
    return engine::Rect(r.XMax() - w, r.y, w, r.height);
}

bool ColorPicker::PickAt(const Vector2& local) {
    engine::Rect sq = SquareRect(), hue = HueRect();
    auto inside = [](const engine::Rect& r, const Vector2& p) {
        return p.x >= r.XMin() && p.x <= r.XMax() && p.y >= r.YMin() && p.y <= r.YMax();
    };
    // A part held by a drag wins over the hit test, so points outside it still pick; SetHsv clamps
    // them to the edge.
    Part part = _dragging != Part::None ? _dragging : inside(sq, local) ? Part::Square : inside(hue, local) ? Part::Hue : Part::None;
    if (part == Part::Square && sq.width > 0 && sq.height > 0) {
        SetHsv(_h, (local.x - sq.x) / sq.width, (local.y - sq.y) / sq.height, true);
        return true;
    }
    if (part == Part::Hue && hue.height > 0) {
        // Red at the bottom, round the wheel to red again at the top.
        SetHsv(std::min((local.y - hue.y) / hue.height, 0.9999f), _s, _v, true);
        return true;
    }
    return false;
}

void ColorPicker::Pick(PointerEventData& e, bool begin) {
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), e.position, nullptr, local)) return;
    if (begin) {
        // A press forgets the part held before. One in the gap holds neither, and drags from there
        // pick whichever part they pass over.
        _dragging = Part::None;
        engine::Rect sq = SquareRect();
        if (local.x <= sq.XMax()) _dragging = Part::Square;
        else if (local.x >= HueRect().XMin()) _dragging = Part::Hue;
    }
    PickAt(local);
}

void ColorPicker::OnPointerDown(PointerEventData& e) { Pick(e, true); }
void ColorPicker::OnDrag(PointerEventData& e) { Pick(e, false); }
// Without a threshold the first movement already picks, so small adjustments follow the pointer.
void ColorPicker::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void ColorPicker::PopulateMesh(UiMesh& mesh, const engine::Rect&) const {
    engine::Rect sq = SquareRect(), hue = HueRect();
    // The widget's own alpha fades the drawing; the picked alpha _a does not enter it.
    float alpha = Color.a;
    auto c32 = [alpha](const engine::Color& c) { return Color32(c.WithAlpha(alpha)); };
    // Value rises upward, saturation to the right: the bilinear blend of these corners is
    // exactly HSV's v * ((1 - s) + s * hue).
    engine::Color pure = engine::Color::HSVToRGB(_h, 1.0f, 1.0f);
    // Corners run bottom-left, top-left, top-right, bottom-right; the bar's {lo, hi, hi, lo} below
    // relies on the same order.
    const Color32 corners[4] = {c32(engine::Color::Black()), c32(engine::Color::White()), c32(pure),
                                c32(engine::Color::Black())};
    mesh.AddQuad(sq.Min(), sq.Max(), {0, 0}, {1, 1}, corners);
    // The hue bar: six linear segments between the primary and secondary colours.
    for (int i = 0; i < 6; ++i) {
        float y0 = hue.y + hue.height * i / 6.0f, y1 = hue.y + hue.height * (i + 1) / 6.0f;
        // The % 6 brings the last segment's upper hue, 6/6, back to 0, so the bar ends in the red
        // it began with.
        Color32 lo = c32(engine::Color::HSVToRGB(i / 6.0f, 1, 1)), hi = c32(engine::Color::HSVToRGB((i + 1) % 6 / 6.0f, 1, 1));
        const Color32 seg[4] = {lo, hi, hi, lo};
        mesh.AddQuad({hue.XMin(), y0}, {hue.XMax(), y1}, {0, 0}, {1, 1}, seg);
    }
    // Markers: a ring round the picked point and a line across the bar.
    Color32 mark = c32(_v > 0.5f ? engine::Color::Black() : engine::Color::White());
    Vector2 p(sq.x + sq.width * _s, sq.y + sq.height * _v);
    const float r = 5.0f, t = 1.5f;
    mesh.AddQuad({p.x - r, p.y - r}, {p.x + r, p.y - r + t}, {0, 0}, {1, 1}, mark);
    mesh.AddQuad({p.x - r, p.y + r - t}, {p.x + r, p.y + r}, {0, 0}, {1, 1}, mark);
    mesh.AddQuad({p.x - r, p.y - r}, {p.x - r + t, p.y + r}, {0, 0}, {1, 1}, mark);
    mesh.AddQuad({p.x + r - t, p.y - r}, {p.x + r, p.y + r}, {0, 0}, {1, 1}, mark);
    float hy = hue.y + hue.height * _h;
    mesh.AddQuad({hue.XMin() - 2.0f, hy - t}, {hue.XMax() + 2.0f, hy + t}, {0, 0}, {1, 1}, c32(engine::Color::Black()));
}

}  // namespace engine
