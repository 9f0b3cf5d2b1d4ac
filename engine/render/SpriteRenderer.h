#pragma once
// A sprite in the world: a textured quad in its object's XY plane, facing -Z, sized by the
// sprite's pixels per unit, tinted, unlit and blended.
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<engine::Sprite> Sprite;
    engine::Color Color = engine::Color::White();
    bool FlipX = false;
    bool FlipY = false;

    Bounds WorldBounds() const override;
    bool HasGeometry() const override;
    void Draw(RenderContext& ctx) override;

protected:
    const Material& DefaultMaterial() const override;
};

}  // namespace engine
