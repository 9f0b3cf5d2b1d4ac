#pragma once
// Base of everything drawn in the world: a shared material, per-object property overrides,
// world bounds and the visibility test (frustum maths against every enabled camera, so it
// answers the same in headless runs).
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera;

// What a renderer needs to draw itself for one camera.
struct RenderContext {
    RenderDevice& Device;
    const Camera& Cam;
    Vector3 CameraPosition;
    Vector3 CameraForward;
    Vector3 CameraRight;
    Vector3 CameraUp;
};

class Renderer : public Behaviour {
public:
    Renderer();
    ~Renderer() override;

    std::shared_ptr<Material> SharedMaterial;
    // Among transparent things, a higher order draws later (on top).
    int SortingOrder = 0;

    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    bool HasPropertyBlock() const { return !_block.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    virtual Bounds WorldBounds() const = 0;
    // Whether any enabled camera that draws this layer has the bounds in view.
    bool IsVisible() const;
    bool IsVisibleFrom(const Camera& camera) const;
    int Layer() const;

    // Drawing, for the render pass.
    virtual bool HasGeometry() const { return true; }
    // Drawn this frame as part of a static batch rather than alone.
    virtual bool DrawnByBatch() const { return false; }
    virtual bool IsTransparent() const;
    virtual void Draw(RenderContext& ctx) = 0;
    // Once a frame after the late update, with the frame's game time step.
    virtual void Simulate(float dt) {}

    // The material drawn with: the shared one, or the module's default for the kind.
    const Material& EffectiveMaterial() const;
    // The material's values with this object's block applied.
    DrawState MakeState() const;

    // Every renderer in existence, in order of creation.
    static const std::vector<Renderer*>& All();
    // Those the frame steps (trails, particle systems at work), in the order they began to.
    static const std::vector<Renderer*>& Simulated();

protected:
    // Kinds that override Simulate ask to be stepped while they have something to do.
    void SetStepping(bool stepping);
    virtual const Material& DefaultMaterial() const;
    // A block change may take a static object out of its batch.
    virtual void OnBlockChanged() {}

private:
    MaterialPropertyBlock _block;
    bool _simulated = false;
};

}  // namespace engine
