/*
 * Builds the mesh of a sprite or plain colour picture. PopulateMesh works out the sprite's texture
 * corners, then branches on the type: one quad, nine quads with fixed borders, or a partial shape
 * from ImageFill. Simple and filled pictures first pass through DrawingRect, which may narrow the
 * rectangle to the sprite's proportions, while slicing uses the rectangle as given. The fills cut
 * down the geometry and map texture coordinates against the uncut rectangle, so the picture is
 * uncovered rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A sprite at 200 pixels per unit gives 2, so 100 of its pixels take 50 interface units. A null
// sprite or a density of zero or less gives 1, which keeps the divisions by this value valid.
float SpritePixelsPerUnit(const engine::Sprite* s) {
    // Interface units are sprite pixels at the usual 100 pixels per unit.
    return (s && s->PixelsPerUnit > 0.0f) ? s->PixelsPerUnit / 100.0f : 1.0f;
}

// Interpolates linearly without clamping, so p should lie in the rectangle. A side of zero length
// yields uvMin on that axis instead of a division by zero.
Vector2 MapUV(const engine::Rect& rect, const Vector2& uvMin, const Vector2& uvMax, const Vector2& p) {
    float tx = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    float ty = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uvMin.x + (uvMax.x - uvMin.x) * tx, uvMin.y + (uvMax.y - uvMin.y) * ty};
}

// Where a ray from p (inside or on the rectangle) along angle `deg` leaves it.
Vector2 Exit(const engine::Rect& r, const Vector2& p, float deg) {
    float rad = deg * std::numbers::pi_v<float> / 180.0f;
    float dx = std::cos(rad), dy = std::sin(rad);
    // Cosine and sine of right angles come out as tiny non-zero floats. From a point on the left
    // edge at 90 degrees, a cosine of about -4e-8 would give a distance of 0 to that same edge,
    // and the ray would stop where it began.
    if (std::fabs(dx) < 1e-6f) dx = 0.0f;
    if (std::fabs(dy) < 1e-6f) dy = 0.0f;
    // The nearest edge in the direction of travel wins, so t is the smallest of the distances. The
    // final clamp to 0 keeps a point slightly outside from being moved backwards.
    float t = 1e30f;
    if (dx > 0) t = std::min(t, (r.XMax() - p.x) / dx);
    if (dx < 0) t = std::min(t, (r.XMin() - p.x) / dx);
    if (dy > 0) t = std::min(t, (r.YMax() - p.y) / dy);
    if (dy < 0) t = std::min(t, (r.YMin() - p.y) / dy);
    if (t > 1e29f) t = 0.0f;
    t = std::max(t, 0.0f);
    return {p.x + dx * t, p.y + dy * t};
}

// Degrees counter-clockwise from the positive x axis, in -180 to 180, the same convention Exit
// takes.
float AngleOf(const Vector2& from, const Vector2& to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180.0f / std::numbers::pi_v<float>;
}

}  // namespace

const Texture* Image::MainTexture() const { return Sprite ? Sprite->Tex.get() : nullptr; }

// The full 0 to 1 range stays when there is no sprite, no texture or a texture side of zero, which
// also avoids dividing by zero. In a 256 by 128 texture, a 64 by 64 sprite at (64, 32) gives uvMin
// (0.25, 0.75) and uvMax (0.5, 0.25): v falls from bottom to top, so users of the pair must accept
// a negative difference.
void Image::SpriteUV(const engine::Sprite* sprite, Vector2& uvMin, Vector2& uvMax) {
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (!sprite || !sprite->Tex || sprite->Tex->Width() == 0 || sprite->Tex->Height() == 0) return;
    float tw = static_cast<float>(sprite->Tex->Width()), th = static_cast<float>(sprite->Tex->Height());
    const engine::Rect& r = sprite->TextureRect;
    // Texture rows run from the top; sprite rectangles from the bottom.
    uvMin = {r.x / tw, 1.0f - r.y / th};
    uvMax = {(r.x + r.width) / tw, 1.0f - (r.y + r.height) / th};
}

// Without a sprite this is 0, not the negative value that means no say.
float Image::LayoutPreferred(int axis) const {
    if (!Sprite) return 0.0f;
    float px = axis == 0 ? Sprite->TextureRect.width : Sprite->TextureRect.height;
    return px / SpritePixelsPerUnit(Sprite.get());
}

void Image::SetNativeSize() {
    if (!Sprite) return;
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, LayoutPreferred(0));
    rectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, LayoutPreferred(1));
}

// Fits the sprite's proportions inside the rectangle and splits the spare room by the pivot. A 200
// by 100 sprite in a 100 by 100 rectangle gets height 50, and a pivot y of 0.5 moves it up by 25.
// Heights of zero or less return the rectangle unchanged, since both ratios divide by height.
engine::Rect Image::DrawingRect(const engine::Rect& rect) const {
    if (!PreserveAspect || !Sprite || Sprite->TextureRect.height <= 0.0f || rect.height <= 0.0f) return rect;
    float spriteRatio = Sprite->TextureRect.width / Sprite->TextureRect.height;
    float rectRatio = rect.width / rect.height;
    engine::Rect r = rect;
    Vector2 pivot = rectTransform()->Pivot();
    if (spriteRatio > rectRatio) {
        float h = rect.width / spriteRatio;
        r.y += (rect.height - h) * pivot.y;
        r.height = h;
    } else {
        float w = rect.height * spriteRatio;
        r.x += (rect.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

// Converts the border from sprite pixels to local units: 20 pixels at 200 pixels per unit become
// 10, and a multiplier of 2 makes that 5. A multiplier of zero or less counts as 1.
Vector4 Image::BorderInUnits() const {
    float k = SpritePixelsPerUnit(Sprite.get()) * (PixelsPerUnitMultiplier > 0.0f ? PixelsPerUnitMultiplier : 1.0f);
    return Border / k;
}

void Image::AddSliced(UiMesh& mesh, const engine::Rect& rect, const Vector4& border, const Vector4& uvBorder,
                      const Vector2& uvMin, const Vector2& uvMax, Color32 c, bool fillCenter) {
    // Borders wider than the rectangle shrink together so the pieces never overlap.
    float l = border.x, b = border.y, r = border.z, t = border.w;
    // With borders of 30 and 30 in a width of 40, k is 2/3 and each becomes 20, leaving no middle
    // column. The texture borders are not reduced, so the whole border art is squeezed into the
    // smaller piece.
    if (l + r > rect.width && l + r > 0) {
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
        float k = rect.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4] = {rect.XMin(), rect.XMin() + l, rect.XMax() - r, rect.XMax()};
    float ys[4] = {rect.YMin(), rect.YMin() + b, rect.YMax() - t, rect.YMax()};
    // The border shares scale the signed span between the corners, so the same formula holds for
    // v, which may run downwards.
    float us[4] = {uvMin.x, uvMin.x + (uvMax.x - uvMin.x) * uvBorder.x, uvMax.x - (uvMax.x - uvMin.x) * uvBorder.z,
                   uvMax.x};
    float vs[4] = {uvMin.y, uvMin.y + (uvMax.y - uvMin.y) * uvBorder.y, uvMax.y - (uvMax.y - uvMin.y) * uvBorder.w,
                   uvMax.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            if (!fillCenter && x == 1 && y == 1) continue;
            // Drops pieces without area, such as the columns of a zero border or a middle used up
            // by shrunken borders.
            if (xs[x + 1] - xs[x] <= 0.0f || ys[y + 1] - ys[y] <= 0.0f) continue;
            mesh.AddQuad({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
        }
}

void ImageFill::Linear(UiMesh& mesh, const engine::Rect& rect, const Vector2& uvMin, const Vector2& uvMax,
                       Color32 c, bool vertical, bool fromEnd, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    engine::Rect r = rect;
    Vector2 u0 = uvMin, u1 = uvMax;
    if (!vertical) {
        float w = rect.width * amount;
        // Filling from the end moves the near edge: a width of 100 from x 0 with amount 0.25 gives
        // x 75 and width 25, with u covering the last quarter.
        if (fromEnd) r.x = rect.XMax() - w;
        r.width = w;
    } else {
        float h = rect.height * amount;
        if (fromEnd) r.y = rect.YMax() - h;
        r.height = h;
    }
    u0 = MapUV(rect, uvMin, uvMax, r.Min());
    u1 = MapUV(rect, uvMin, uvMax, r.Max());
    mesh.AddQuad(r.Min(), r.Max(), u0, u1, c);
}

// Draws a triangle fan around an apex. The ring holds the point where the sweep starts, the
// square's corners passed on the way and the point where it ends, ordered by their angle along the
// sweep.
void ImageFill::Radial(UiMesh& mesh, const engine::Rect& rect, const Vector2& uvMin, const Vector2& uvMax,
                       Color32 c, FillMethod method, int origin, bool clockwise, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    // The sweep is laid out on the unit square and then stretched over the rectangle, so a
    // half of a quarter-circle fill is half of it whatever the rectangle's shape.
    const engine::Rect unit(0, 0, 1, 1);
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    Vector2 apex;
    float start = 0.0f, range = 360.0f;
    // Angles grow counter-clockwise, so a clockwise sweep runs in the negative direction.
    float dir = clockwise ? -1.0f : 1.0f;
    // Keeps the index within the four-entry tables below, whatever value the origin holds.
    origin &= 3;
    switch (method) {
        case FillMethod::Radial90: {
            const float towardCentre[4] = {45.0f, -45.0f, -135.0f, 135.0f};
            apex = corners[origin];
            range = 90.0f;
            // The quarter is centred on the diagonal into the square, so the start lies 45 degrees
            // before it. From the bottom left corner clockwise, that is 45 + 45 = 90, sweeping
            // down to 0.
            start = towardCentre[origin] - dir * 45.0f;
            break;
        }
        case FillMethod::Radial180: {
            const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
            const float inward[4] = {90.0f, 0.0f, -90.0f, 180.0f};
            apex = edges[origin];
            range = 180.0f;
            // Starts a quarter turn before the inward direction: from the bottom edge clockwise,
            // 90 + 90 = 180, sweeping over the top to 0.
            start = inward[origin] - dir * 90.0f;
            break;
        }
        default: {
            const float outward[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            apex = {0.5f, 0.5f};
            range = 360.0f;
            start = outward[origin];
            break;
        }
    }
    float sweep = range * amount;
    std::vector<std::pair<float, Vector2>> ring;  // (offset along the sweep, point)
    ring.push_back({0.0f, Exit(unit, apex, start)});
    for (const Vector2& k : corners) {
        // In a quarter fill the apex is itself a corner and has no angle from itself.
        if ((k - apex).SqrMagnitude() < 1e-8f) continue;
        float off = (AngleOf(apex, k) - start) * dir;
        off = std::fmod(off, 360.0f);
        if (off < 0.0f) off += 360.0f;
        // Corners at either end of the sweep are left out because the Exit points already cover
        // them. For a full circle from the top, clockwise at 0.5, start is 90 and sweep 180: the
        // top right corner has offset 45 and the bottom right 135, so both stay, while 225 and 315
        // fall outside. The result is the right half.
        if (off > 1e-4f && off < sweep - 1e-4f) ring.push_back({off, k});
    }
    ring.push_back({sweep, Exit(unit, apex, start + dir * sweep)});
    // The corners were added in table order, and the fan needs them in sweep order or its
    // triangles would cross.
    std::stable_sort(ring.begin(), ring.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto place = [&](const Vector2& u) { return Vector2(rect.x + u.x * rect.width, rect.y + u.y * rect.height); };
    Vector2 centre = place(apex);
    std::uint32_t first = mesh.AddVertex({centre.x, centre.y, 0}, c, MapUV(rect, uvMin, uvMax, centre));
    // The first ring point only sets prev; each later one closes a triangle, so four points make
    // three triangles.
    std::uint32_t prev = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        Vector2 p = place(ring[i].second);
        std::uint32_t v = mesh.AddVertex({p.x, p.y, 0}, c, MapUV(rect, uvMin, uvMax, p));
        if (i > 0) mesh.AddTriangle(first, prev, v);
        prev = v;
    }
}

void Image::PopulateMesh(UiMesh& mesh, const engine::Rect& rectIn) const {
    Color32 c(Color);
    Vector2 uvMin, uvMax;
    SpriteUV(Sprite.get(), uvMin, uvMax);
    switch (Type) {
        case ImageType::Sliced: {
            Vector4 uvBorder;
            // Texture borders are shares of the sprite's pixels, independent of the on-screen size
            // that BorderInUnits gives.
            if (Sprite && Sprite->TextureRect.width > 0 && Sprite->TextureRect.height > 0)
                uvBorder = {Border.x / Sprite->TextureRect.width, Border.y / Sprite->TextureRect.height,
                            Border.z / Sprite->TextureRect.width, Border.w / Sprite->TextureRect.height};
            AddSliced(mesh, rectIn, BorderInUnits(), uvBorder, uvMin, uvMax, c, FillCenter);
            break;
        }
        case ImageType::Filled: {
            engine::Rect rect = DrawingRect(rectIn);
            if (FillMethod == FillMethod::Horizontal || FillMethod == FillMethod::Vertical)
                ImageFill::Linear(mesh, rect, uvMin, uvMax, c, FillMethod == FillMethod::Vertical, FillOrigin == 1,
                                  FillAmount);
            else
                ImageFill::Radial(mesh, rect, uvMin, uvMax, c, FillMethod, FillOrigin, FillClockwise, FillAmount);
            break;
        }
        case ImageType::Simple:
        default: {
            engine::Rect rect = DrawingRect(rectIn);
            mesh.AddQuad(rect.Min(), rect.Max(), uvMin, uvMax, c);
            break;
        }
    }
}

}  // namespace engine
