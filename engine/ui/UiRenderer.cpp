#include "engine/ui/UiRenderer.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiTree.h"

namespace engine {

namespace {

struct RendererState {
    std::vector<UiLayer> layers;
    int layerCount = 0;
    std::vector<UiMesh> meshes;  // one per drawn graphic, storage kept between frames
    std::vector<UiBatch> batches;
    int batchCount = 0;
    UiFrameStats stats;
};
RendererState& S() {
    static RendererState s;
    return s;
}

struct ClipVertex {
    Vector3 p;
    float r, g, b, a;
    Vector2 uv;
};

ClipVertex Lerp(const ClipVertex& x, const ClipVertex& y, float t) {
    return {x.p + (y.p - x.p) * t, x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t, x.uv + (y.uv - x.uv) * t};
}

// Cuts a polygon to one side of an axis-aligned line: keeps coord(axis) >= edge (sign +1)
// or <= edge (sign -1).
void ClipAgainst(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& out, int axis, float edge, float sign) {
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % poly.size()];
        float da = (a.p[axis] - edge) * sign, db = (b.p[axis] - edge) * sign;
        if (da >= 0) out.push_back(a);
        if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
    }
    poly.swap(out);
}

ClipVertex ToClip(const Vertex& v) {
    return {v.Position, v.Col.r / 255.0f, v.Col.g / 255.0f, v.Col.b / 255.0f, v.Col.a / 255.0f, v.UV};
}

Vertex FromClip(const ClipVertex& c) {
    auto q = [](float f) { return static_cast<std::uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    Vertex v;
    v.Position = c.p;
    v.Normal = Vector3::Back();
    v.Col = Color32(q(c.r), q(c.g), q(c.b), q(c.a));
    v.UV = c.uv;
    return v;
}

UiBatch& BatchFor(RendererState& s, const Texture* tex) {
    if (s.batchCount > 0 && s.batches[s.batchCount - 1].Tex == tex) return s.batches[s.batchCount - 1];
    if (s.batchCount == static_cast<int>(s.batches.size())) s.batches.emplace_back();
    UiBatch& b = s.batches[s.batchCount++];
    b.Tex = tex;
    b.Vertices.clear();
    b.Indices.clear();
    return b;
}

// Appends one graphic's triangles, placed on the screen, tinted and clipped. Untextured
// graphics sample the interface font's solid block, so they batch with the texts.
void Append(RendererState& s, const UiDrawItem& item, const UiMesh& mesh, const Texture* tex) {
    bool solid = false;
    Vector2 solidUV;
    if (!tex) {
        if (Font* f = Font::DefaultIfLoaded()) {
            FontAtlas& atlas = f->Atlas();
            tex = f->AtlasTexture();
            solid = true;
            solidUV = {FontAtlas::WhiteCentre() / atlas.Width(), FontAtlas::WhiteCentre() / atlas.Height()};
        }
    }
    const Graphic& g = *item.graphic;
    const Matrix4x4& m = g.transform()->LocalToWorldMatrix();
    engine::Color tint = g.StateTint();
    tint.a *= item.alpha;
    bool plain = tint == engine::Color::White();
    auto place = [&](const UiVertex& u) {
        Vertex v;
        v.Position = m.MultiplyPoint3x4(u.Position);
        v.Normal = Vector3::Back();
        v.UV = solid ? solidUV : u.UV;
        if (plain) {
            v.Col = u.Col;
        } else {
            auto mul = [](std::uint8_t c, float k) {
                return static_cast<std::uint8_t>(std::clamp(c * k, 0.0f, 255.0f) + 0.5f);
            };
            v.Col = Color32(mul(u.Col.r, tint.r), mul(u.Col.g, tint.g), mul(u.Col.b, tint.b), mul(u.Col.a, tint.a));
        }
        return v;
    };

    UiBatch& b = BatchFor(s, tex);
    auto base = static_cast<std::uint32_t>(b.Vertices.size());
    size_t firstVertex = b.Vertices.size();
    for (const UiVertex& u : mesh.Vertices) b.Vertices.push_back(place(u));
    if (!item.clipped) {
        for (std::uint32_t i : mesh.Indices) b.Indices.push_back(base + i);
        return;
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = firstVertex; i < b.Vertices.size(); ++i) {
        x0 = std::min(x0, b.Vertices[i].Position.x);
        x1 = std::max(x1, b.Vertices[i].Position.x);
        y0 = std::min(y0, b.Vertices[i].Position.y);
        y1 = std::max(y1, b.Vertices[i].Position.y);
    }
    const engine::Rect& c = item.clip;
    if (x0 >= c.XMin() && x1 <= c.XMax() && y0 >= c.YMin() && y1 <= c.YMax()) {
        for (std::uint32_t i : mesh.Indices) b.Indices.push_back(base + i);
        return;
    }
    std::vector<Vertex> placed(b.Vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex), b.Vertices.end());
    b.Vertices.resize(firstVertex);
    if (x1 <= c.XMin() || x0 >= c.XMax() || y1 <= c.YMin() || y0 >= c.YMax()) return;
    std::vector<ClipVertex> poly, scratch;
    for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
        poly = {ToClip(placed[mesh.Indices[t]]), ToClip(placed[mesh.Indices[t + 1]]), ToClip(placed[mesh.Indices[t + 2]])};
        ClipAgainst(poly, scratch, 0, c.XMin(), 1.0f);
        ClipAgainst(poly, scratch, 0, c.XMax(), -1.0f);
        ClipAgainst(poly, scratch, 1, c.YMin(), 1.0f);
        ClipAgainst(poly, scratch, 1, c.YMax(), -1.0f);
        if (poly.size() < 3) continue;
        auto first = static_cast<std::uint32_t>(b.Vertices.size());
        for (const ClipVertex& v : poly) b.Vertices.push_back(FromClip(v));
        for (std::uint32_t k = 1; k + 1 < poly.size(); ++k) {
            b.Indices.push_back(first);
            b.Indices.push_back(first + k);
            b.Indices.push_back(first + k + 1);
        }
    }
}

}  // namespace

void UiRenderer::Build() {
    auto& s = S();
    UiTree::Collect(s.layers, s.layerCount);
    s.stats = {};
    s.stats.Layers = s.layerCount;
    // Meshes first: texts rasterise their new glyphs now, so the atlas texture asked for
    // below already holds them.
    size_t n = 0;
    for (int li = 0; li < s.layerCount; ++li) {
        for (UiDrawItem& item : s.layers[li].items) {
            item.graphic->_depth = -1;
            if (!item.drawn || item.alpha <= 0.0f) continue;
            if (n == s.meshes.size()) s.meshes.emplace_back();
            item.graphic->BuildMesh(s.meshes[n++]);
        }
    }
    s.batchCount = 0;
    n = 0;
    for (int li = 0; li < s.layerCount; ++li) {
        for (UiDrawItem& item : s.layers[li].items) {
            item.graphic->_depth = item.depth;
            if (!item.drawn || item.alpha <= 0.0f) continue;
            const UiMesh& mesh = s.meshes[n++];
            if (mesh.Empty()) continue;
            Append(s, item, mesh, item.graphic->MainTexture());
            ++s.stats.Graphics;
        }
    }
    for (int i = 0; i < s.batchCount; ++i) {
        if (s.batches[i].Indices.empty()) continue;
        ++s.stats.Batches;
        s.stats.Vertices += static_cast<int>(s.batches[i].Vertices.size());
        s.stats.Triangles += static_cast<int>(s.batches[i].Indices.size() / 3);
    }
}

void UiRenderer::Draw(RenderDevice& dev) {
    auto& s = S();
    if (s.batchCount == 0) return;
    ViewState view;
    float w = static_cast<float>(std::max(1, Screen::Width())), h = static_cast<float>(std::max(1, Screen::Height()));
    view.Projection = Matrix4x4::Ortho(0.0f, w, 0.0f, h, -10000.0f, 10000.0f);
    view.Ambient = engine::Color::White();
    dev.SetView(view);
    // Over whatever the cameras drew.
    dev.Clear(false, true, engine::Color::Black());
    DrawState st;
    st.Shader = ShaderKind::Unlit;
    st.Transparent = true;
    st.CullBack = false;
    st.Fog = false;
    for (int i = 0; i < s.batchCount; ++i) {
        const UiBatch& b = s.batches[i];
        if (b.Indices.empty()) continue;
        st.Tex = b.Tex;
        dev.DrawVertices(b.Vertices, b.Indices, Matrix4x4::Identity(), st);
    }
}

void UiRenderer::Render(RenderDevice& dev) {
    Build();
    Draw(dev);
}

const std::vector<UiBatch>& UiRenderer::Batches(int& count) {
    count = S().batchCount;
    return S().batches;
}

const UiFrameStats& UiRenderer::LastFrame() { return S().stats; }

}  // namespace engine
