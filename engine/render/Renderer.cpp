/*
 * Keeps the lists of renderers that the render pass walks and settles what each one looks like
 * when drawn. A renderer is in the main list from construction to destruction, and in a second
 * list only while it asks to be stepped each frame. Its look comes from its shared material or a
 * default one, with colours from its property block on top.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

namespace {
// The renderers that step each frame: a list of their own, apart from every renderer's.
struct SimulatedRenderer {};
}  // namespace

Renderer::Renderer() { LiveObjects<Renderer>::Add(this); }

Renderer::~Renderer() {
    LiveObjects<Renderer>::Remove(this);
    // Does nothing if it was not stepping; otherwise the stepping list would keep a dangling
    // pointer.
    SetStepping(false);
}

void Renderer::SetStepping(bool stepping) {
    // Repeated calls with the same value must not add the renderer to the list twice.
    if (stepping == _simulated) return;
    _simulated = stepping;
    if (stepping) LiveObjects<Renderer, SimulatedRenderer>::Add(this);
    else LiveObjects<Renderer, SimulatedRenderer>::Remove(this);
}

const std::vector<Renderer*>& Renderer::All() { return LiveObjects<Renderer>::All(); }
const std::vector<Renderer*>& Renderer::Simulated() { return LiveObjects<Renderer, SimulatedRenderer>::All(); }

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    bool was = HasPropertyBlock();
    _block = block;
    // Told only when the block goes from empty to filled or back, and after the new one is stored.
    // Swapping one filled block for another gives no call.
    if (was != HasPropertyBlock()) OnBlockChanged();
}

int Renderer::Layer() const { return gameObject() ? gameObject()->Layer() : 0; }

bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !HasGeometry()) return false;
    return camera.Sees(Layer(), WorldBounds());
}

bool Renderer::IsVisible() const {
    if (!isActiveAndEnabled() || !HasGeometry()) return false;
    // Bounds and layer are the same for every camera, so they are fetched once before the loop.
    Bounds b = WorldBounds();
    int layer = Layer();
    for (Camera* c : LiveObjects<Camera>::All())
        if (c->isActiveAndEnabled() && !c->IsDestroying() && c->Sees(layer, b)) return true;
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
    // The block can override only these two colours, each on its own; shader, transparency and
    // texture always come from the material.
    const Color* tint = _block.FindColor(ShaderProperty::kColor);
    const Color* emission = _block.FindColor(ShaderProperty::kEmissionColor);
    s.Tint = tint ? *tint : m.GetColor(ShaderProperty::kColor);
    s.Emission = emission ? *emission : m.GetColor(ShaderProperty::kEmissionColor);
    // A bare pointer: the material keeps the texture alive, so the state is for immediate use.
    s.Tex = m.MainTexture.get();
    return s;
}

}  // namespace engine
