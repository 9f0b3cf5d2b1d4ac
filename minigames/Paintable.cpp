/*
 * Keeps a paint value for each mesh vertex and derives the visible colours from it. Init copies
 * the vertices and clears the paint; until then both arrays are empty and painting has no effect.
 * Each operation changes the stored paint, limits it to its range and calls Apply, which sends a
 * complete new colour array to the mesh.
 */
#include "minigames/Paintable.h"

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

using engine::Color;

Color Paintable::ClampColor(Color c) { return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), std::min(c.a, 1.0f)}; }

Color Paintable::FloorColor(Color c) { return {std::max(c.r, 0.0f), std::max(c.g, 0.0f), std::max(c.b, 0.0f), std::max(c.a, 0.0f)}; }

// May be called again to start afresh: the components and mesh are looked up once, but the
// vertices, material and blank paint are renewed each time.
void Paintable::Init() {
    if (!_initialized) {
        _filter = engine::Ref<engine::MeshFilter>(gameObject()->GetComponent<engine::MeshFilter>());
        _renderer = engine::Ref<engine::MeshRenderer>(gameObject()->GetComponent<engine::MeshRenderer>());
        if (engine::MeshFilter* f = _filter.Get()) _mesh = f->GetMesh();
        _initialized = true;
    }
    if (engine::MeshRenderer* r = _renderer.Get()) _originalMaterial = r->SharedMaterial;
    _vertices = _mesh ? _mesh->Vertices() : std::vector<engine::Vector3>{};
    _colors.assign(_vertices.size(), Color(0, 0, 0, 0));
    Apply();
}

float Paintable::Completion() const {
    // Covers a missing mesh as well as a call before Init, and avoids dividing zero by zero.
    if (_colors.empty()) return 0;
    const auto shorn = std::count_if(_colors.begin(), _colors.end(), [](const Color& c) { return c.r >= 0.5f; });
    return static_cast<float>(shorn) / static_cast<float>(_colors.size());
}

// The point is moved into mesh space, where the vertices and radius are. Strength falls with the
// squared distance: at half the radius a vertex gets 1 - 0.25, so 0.75 of the colour. The sum is
// taken after clamping, so vertices already full of red add nothing to it.
float Paintable::Paint(const engine::Vector3& center, float radius, const Color& color, float intensity) {
    const Color c = color * intensity;
    const engine::Vector3 local = transform()->InverseTransformPoint(center);
    const float r2 = radius * radius;
    float added = 0;
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const float d2 = (_vertices[i] - local).SqrMagnitude();
        // Also skips every vertex when the radius is zero, so the division by r2 below is never
        // reached with 0.
        if (d2 >= r2) continue;
        const float before = _colors[i].r;
        _colors[i] = ClampColor(_colors[i] + c * (1 - d2 / r2));
        added += _colors[i].r - before;
    }
    Apply();
    return added;
}

void Paintable::RemovePaint(const engine::Vector3& center, float radius, const Color& color, float intensity) {
    const Color c = color * intensity;
    const float r2 = radius * radius;
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const float d2 = (_vertices[i] - center).SqrMagnitude();
        if (d2 < r2) _colors[i] = FloorColor(_colors[i] - c * (1 - d2 / r2));
    }
    Apply();
}

void Paintable::Fill(const Color& color, float intensity) {
    for (Color& v : _colors) v = ClampColor(v + color * intensity);
    Apply();
}

void Paintable::Remove(const Color& color, float intensity) {
    for (Color& v : _colors) v = FloorColor(v - color * intensity);
    Apply();
}

// Takes one step of a tenth now and books the next 0.05 s later with one fewer left. Ten steps add
// or remove about the whole colour, the last one 0.45 s after the first.
void Paintable::Steps(const Color& color, bool add, int left) {
    if (left <= 0) return;
    if (add) Fill(color, 0.1f);
    else Remove(color, 0.1f);
    engine::Ref<Paintable> self(this);
    engine::Tweens::DelayedCall(0.05f, [self, color, add, left] {
        if (Paintable* p = self.Get()) p->Steps(color, add, left - 1);
    }, true).SetLink(gameObject());
}

void Paintable::SmoothFill(const Color& color) { Steps(color, true, 10); }

void Paintable::SmoothRemove(const Color& color) { Steps(color, false, 10); }

void Paintable::Apply() {
    if (!_mesh) return;
    std::vector<Color> shown(_colors.size());
    // Red alone decides the look: 0.25 shows a quarter of the way from UnpaintedColor to
    // PaintedColor.
    for (size_t i = 0; i < _colors.size(); ++i) shown[i] = Color::Lerp(UnpaintedColor, PaintedColor, _colors[i].r);
    _mesh->SetColors(std::move(shown));
}
