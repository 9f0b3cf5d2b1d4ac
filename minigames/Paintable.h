#pragma once
// Paint held in a mesh's vertex colours: touches add colour to the vertices near a point, and
// the mesh shows the painted share (the sheep's fleece: red is shorn wool, drawn as bare skin).
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"

class Paintable : public engine::Behaviour {
public:
    // How an unpainted and a fully painted vertex look.
    engine::Color UnpaintedColor = engine::Color::White();
    engine::Color PaintedColor = engine::Color::White();

    void Init();
    // Share of vertices whose red is at least 0.5.
    float Completion() const;
    // Adds color × intensity, fading out to the radius (in the mesh's own units) around the
    // world point; answers the red added.
    float Paint(const engine::Vector3& center, float radius, const engine::Color& color, float intensity);
    void Fill(const engine::Color& color, float intensity);
    void Remove(const engine::Color& color, float intensity);
    void RemovePaint(const engine::Vector3& center, float radius, const engine::Color& color, float intensity);
    void SmoothFill(const engine::Color& color);
    void SmoothRemove(const engine::Color& color);
    static engine::Color ClampColor(engine::Color color);
    static engine::Color FloorColor(engine::Color color);

    const std::vector<engine::Color>& Colors() const { return _colors; }
    std::shared_ptr<engine::Material> OriginalMaterial() const { return _originalMaterial; }
    void SetOriginalMaterial(std::shared_ptr<engine::Material> m) { _originalMaterial = std::move(m); }

private:
    void Apply();
    void Steps(const engine::Color& color, bool add, int left);

    engine::Ref<engine::MeshFilter> _filter;
    engine::Ref<engine::MeshRenderer> _renderer;
    std::shared_ptr<engine::Mesh> _mesh;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Color> _colors;
    std::shared_ptr<engine::Material> _originalMaterial;
    bool _initialized = false;
};
