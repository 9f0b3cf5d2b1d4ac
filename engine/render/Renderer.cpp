#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

Renderer::Renderer() { LiveObjects<Renderer>::Add(this); }

Renderer::~Renderer() { LiveObjects<Renderer>::Remove(this); }

const std::vector<Renderer*>& Renderer::All() { return LiveObjects<Renderer>::All(); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    bool was = HasPropertyBlock();
    _block = block;
    if (was != HasPropertyBlock()) OnBlockChanged();
}

int Renderer::Layer() const { return gameObject() ? gameObject()->Layer() : 0; }

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !HasGeometry()) return false;
    return camera.Sees(Layer(), WorldBounds());
}

bool Renderer::IsVisible() const {
    if (!isActiveAndEnabled() || !HasGeometry()) return false;
    Bounds b = WorldBounds();
    int layer = Layer();
    for (Camera* c : Camera::AllCameras())
        if (c->Sees(layer, b)) return true;
    return false;
}

const Material& Renderer::DefaultMaterial() const {
    static const Material lit("Default-Lit", ShaderKind::Lit);
    return lit;
}

const Material& Renderer::EffectiveMaterial() const { return SharedMaterial ? *SharedMaterial : DefaultMaterial(); }

bool Renderer::IsTransparent() const { return EffectiveMaterial().Transparent; }

DrawState Renderer::MakeState() const {
    const Material& m = EffectiveMaterial();
    DrawState s;
    s.Shader = m.Shader;
    s.Transparent = m.Transparent;
    s.Tint = _block.HasColor("_Color") ? _block.GetColor("_Color") : m.GetColor("_Color");
    s.Emission = _block.HasColor("_EmissionColor") ? _block.GetColor("_EmissionColor") : m.GetColor("_EmissionColor");
    s.Tex = m.MainTexture.get();
    return s;
}

}  // namespace engine
