#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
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

// Where a world-space layer's points land on the screen, through its camera.
struct Projector {
    bool world = false;
    bool ortho = false;
    Matrix4x4 toCamera;
    float tanHalf = 0, orthoHalf = 0, nearPlane = 0, width = 0, height = 0, aspect = 1;

    explicit Projector(const UiLayer& layer) {
        if (!layer.worldSpace || !layer.camera) return;
        const Camera& c = *layer.camera;
        world = true;
        ortho = c.Orthographic;
        toCamera = c.WorldToCameraMatrix();
        tanHalf = std::tan(std::clamp(c.FieldOfView, 1e-3f, 179.0f) * 0.5f * 3.14159265f / 180.0f);
        orthoHalf = c.OrthographicSize;
        nearPlane = std::max(1e-3f, c.NearClipPlane);
        width = static_cast<float>(c.PixelWidth());
        height = static_cast<float>(c.PixelHeight());
        aspect = c.Aspect();
    }
    // False for a point behind the camera's near plane.
    bool Project(const Vector3& p, Vector3& out) const {
        Vector3 v = toCamera.MultiplyPoint3x4(p);
        if (!ortho && v.z < nearPlane) return false;
        float hh = ortho ? orthoHalf : v.z * tanHalf;
        float hw = hh * aspect;
        out = {(0.5f + 0.5f * v.x / hw) * width, (0.5f + 0.5f * v.y / hh) * height, 0.0f};
        return true;
    }
};

// One drawn graphic placed on the screen: its triangles in the scratch buffers, the texture
// it samples and the box it covers.
struct Placed {
    const Texture* tex = nullptr;
    std::uint32_t v0 = 0, v1 = 0, i0 = 0, i1 = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int texRank = 0;
    int batchDepth = 0;
};

struct Scratch {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // relative to the graphic's first vertex
    std::vector<Placed> placed;
    std::vector<int> order;
    std::vector<const Texture*> textures;
    std::vector<ClipVertex> poly, cut;
};
Scratch& Work() {
    static Scratch w;
    return w;
}

// Places one graphic's triangles on the screen, tinted and clipped. Untextured graphics sample
// the interface font's solid block, so they batch with the texts. False when nothing is left.
bool Place(Scratch& w, const UiDrawItem& item, const UiMesh& mesh, const Texture* tex, const Projector& proj,
           Placed& out) {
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
    const auto first = static_cast<std::uint32_t>(w.vertices.size());
    const auto firstIndex = static_cast<std::uint32_t>(w.indices.size());
    for (const UiVertex& u : mesh.Vertices) {
        Vertex v;
        v.Position = m.MultiplyPoint3x4(u.Position);
        if (proj.world && !proj.Project(v.Position, v.Position)) {
            // Partly behind the camera: not drawn rather than drawn mirrored.
            w.vertices.resize(first);
            return false;
        }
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
        w.vertices.push_back(v);
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = first; i < w.vertices.size(); ++i) {
        x0 = std::min(x0, w.vertices[i].Position.x);
        x1 = std::max(x1, w.vertices[i].Position.x);
        y0 = std::min(y0, w.vertices[i].Position.y);
        y1 = std::max(y1, w.vertices[i].Position.y);
    }
    const engine::Rect& c = item.clip;
    const bool clip = item.clipped && !proj.world &&
                      !(x0 >= c.XMin() && x1 <= c.XMax() && y0 >= c.YMin() && y1 <= c.YMax());
    if (!clip) {
        w.indices.insert(w.indices.end(), mesh.Indices.begin(), mesh.Indices.end());
    } else {
        std::vector<Vertex> placed(w.vertices.begin() + first, w.vertices.end());
        w.vertices.resize(first);
        if (x1 <= c.XMin() || x0 >= c.XMax() || y1 <= c.YMin() || y0 >= c.YMax()) return false;
        x0 = std::max(x0, c.XMin());
        x1 = std::min(x1, c.XMax());
        y0 = std::max(y0, c.YMin());
        y1 = std::min(y1, c.YMax());
        for (size_t t = 0; t + 2 < mesh.Indices.size(); t += 3) {
            w.poly = {ToClip(placed[mesh.Indices[t]]), ToClip(placed[mesh.Indices[t + 1]]),
                      ToClip(placed[mesh.Indices[t + 2]])};
            ClipAgainst(w.poly, w.cut, 0, c.XMin(), 1.0f);
            ClipAgainst(w.poly, w.cut, 0, c.XMax(), -1.0f);
            ClipAgainst(w.poly, w.cut, 1, c.YMin(), 1.0f);
            ClipAgainst(w.poly, w.cut, 1, c.YMax(), -1.0f);
            if (w.poly.size() < 3) continue;
            auto base = static_cast<std::uint32_t>(w.vertices.size()) - first;
            for (const ClipVertex& v : w.poly) w.vertices.push_back(FromClip(v));
            for (std::uint32_t k = 1; k + 1 < w.poly.size(); ++k) {
                w.indices.push_back(base);
                w.indices.push_back(base + k);
                w.indices.push_back(base + k + 1);
            }
        }
    }
    if (w.indices.size() == firstIndex) {
        w.vertices.resize(first);
        return false;
    }
    out.tex = tex;
    out.v0 = first;
    out.v1 = static_cast<std::uint32_t>(w.vertices.size());
    out.i0 = firstIndex;
    out.i1 = static_cast<std::uint32_t>(w.indices.size());
    out.x0 = x0;
    out.y0 = y0;
    out.x1 = x1;
    out.y1 = y1;
    return true;
}

// Above this many graphics in a frame they draw in their own order, unbatched across
// textures (the overlap test grows with the square of the count).
constexpr size_t kMaxReordered = 1024;

// Orders the frame's graphics into as few runs of one texture as the picture allows: a graphic
// goes one level above every earlier graphic it overlaps that samples another texture (and on
// the level of those sharing its texture); graphics then draw level by level, each level
// texture by texture, keeping their order within. Whatever overlaps still draws in order.
void OrderGraphics(Scratch& w) {
    const size_t begin = 0, end = w.placed.size();
    w.order.clear();
    for (size_t i = begin; i < end; ++i) w.order.push_back(static_cast<int>(i));
    if (end - begin > kMaxReordered) return;
    w.textures.clear();
    for (size_t i = begin; i < end; ++i) {
        Placed& p = w.placed[i];
        auto it = std::find(w.textures.begin(), w.textures.end(), p.tex);
        p.texRank = static_cast<int>(it - w.textures.begin());
        if (it == w.textures.end()) w.textures.push_back(p.tex);
    }
    // One texture: one run already.
    if (w.textures.size() < 2) return;
    for (size_t i = begin; i < end; ++i) {
        Placed& p = w.placed[i];
        int depth = 0;
        for (size_t j = begin; j < i; ++j) {
            const Placed& q = w.placed[j];
            if (q.x1 <= p.x0 || q.x0 >= p.x1 || q.y1 <= p.y0 || q.y0 >= p.y1) continue;
            depth = std::max(depth, q.batchDepth + (q.tex == p.tex ? 0 : 1));
        }
        p.batchDepth = depth;
    }
    std::stable_sort(w.order.begin(), w.order.end(), [&](int a, int b) {
        const Placed& pa = w.placed[a];
        const Placed& pb = w.placed[b];
        if (pa.batchDepth != pb.batchDepth) return pa.batchDepth < pb.batchDepth;
        return pa.texRank < pb.texRank;
    });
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
    Scratch& w = Work();
    w.vertices.clear();
    w.indices.clear();
    w.placed.clear();
    s.batchCount = 0;
    n = 0;
    for (int li = 0; li < s.layerCount; ++li) {
        const Projector proj(s.layers[li]);
        for (UiDrawItem& item : s.layers[li].items) {
            item.graphic->_depth = item.depth;
            if (!item.drawn || item.alpha <= 0.0f) continue;
            const UiMesh& mesh = s.meshes[n++];
            if (mesh.Empty()) continue;
            Placed p;
            if (!Place(w, item, mesh, item.graphic->MainTexture(), proj, p)) continue;
            w.placed.push_back(p);
            ++s.stats.Graphics;
        }
    }
    // The whole frame at once: layers only fix an order, which the reordering keeps wherever
    // graphics overlap (the labels hanging in the world join the screen's runs).
    OrderGraphics(w);
    for (int k : w.order) {
        const Placed& p = w.placed[k];
        UiBatch& b = BatchFor(s, p.tex);
        const auto base = static_cast<std::uint32_t>(b.Vertices.size());
        b.Vertices.insert(b.Vertices.end(), w.vertices.begin() + p.v0, w.vertices.begin() + p.v1);
        for (std::uint32_t i = p.i0; i < p.i1; ++i) b.Indices.push_back(base + w.indices[i]);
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
