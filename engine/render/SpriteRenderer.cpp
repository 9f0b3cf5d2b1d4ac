/*
 * Draws a sprite as one quad built anew on each call from the sprite's size, pivot and texture
 * rectangle. WorldBounds and Draw take their corners from the same helper and use the same object
 * matrix, so the culled box matches what is drawn.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/Frustum.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// The quad's corners in local space: bottom left, bottom right, top right, top left.
void Corners(const engine::Sprite& s, Vector3 out[4]) {
    Vector2 size = s.Size();
    // Puts the pivot at the object's origin: a sprite 2 wide and 1 high with its pivot in the
    // middle starts at (-1, -0.5).
    float x0 = -s.Pivot.x * size.x, y0 = -s.Pivot.y * size.y;
    out[0] = {x0, y0, 0};
    out[1] = {x0 + size.x, y0, 0};
    out[2] = {x0 + size.x, y0 + size.y, 0};
    out[3] = {x0, y0 + size.y, 0};
}
}  // namespace

const Material& SpriteRenderer::DefaultMaterial() const {
    static const Material m = [] {
        Material mat("Default-Sprite", ShaderKind::Unlit);
        mat.Transparent = true;
        return mat;
    }();
    return m;
}

bool SpriteRenderer::HasGeometry() const { return Sprite && Sprite->Tex; }

Bounds SpriteRenderer::WorldBounds() const {
    Transform* t = transform();
    // Without a picture the bounds shrink to a point at the object's position, or at the world
    // origin when there is no transform.
    if (!t || !HasGeometry()) return Bounds(t ? t->Position() : Vector3::Zero(), Vector3::Zero());
    Vector3 c[4];
    Corners(*Sprite, c);
    Bounds local;
    local.SetMinMax(c[0], c[2]);
    return TransformBounds(local, t->LocalToWorldMatrix());
}

void SpriteRenderer::Draw(RenderContext& ctx) {
    if (!HasGeometry() || !transform()) return;
    const Texture& tex = *Sprite->Tex;
    Vector3 c[4];
    Corners(*Sprite, c);
    const Rect& r = Sprite->TextureRect;
    float tw = static_cast<float>(tex.Width()), th = static_cast<float>(tex.Height());
    // Texture rows run from the top; the sprite's rectangle from the bottom.
    float u0 = r.x / tw, u1 = (r.x + r.width) / tw;
    // In a texture 100 pixels high, a rectangle at y 0 with height 25 gets v from 1 down to 0.75.
    float v0 = 1.0f - r.y / th, v1 = 1.0f - (r.y + r.height) / th;
    // Flipping swaps only texture coordinates, so the quad and its bounds stay put even with an
    // off-centre pivot.
    if (FlipX) std::swap(u0, u1);
    if (FlipY) std::swap(v0, v1);
    Color32 col(Color);
    Vector3 n = Vector3::Back();
    std::vector<Vertex> v = {{c[0], n, col, {u0, v0}}, {c[1], n, col, {u1, v0}}, {c[2], n, col, {u1, v1}},
                             {c[3], n, col, {u0, v1}}};
    std::vector<std::uint32_t> idx = {0, 3, 2, 0, 2, 1};
    DrawState s = MakeState();
    s.CullBack = false;
    s.Fog = false;
    // Set after MakeState so that the sprite's picture replaces whatever texture the material
    // gave.
    s.Tex = &tex;
    ctx.Device.DrawVertices(v, idx, transform()->LocalToWorldMatrix(), s);
}

}  // namespace engine
