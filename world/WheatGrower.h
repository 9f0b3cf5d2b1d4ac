/*
 * Adds a colour change to a grower: Grow blends one renderer from the base pair of colours to the
 * grown pair.
 */
#pragma once
// Wheat: it ripens from green to gold as it grows.
#include "engine/math/Color.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "world/Grower.h"

class WheatGrower : public Grower {
public:
    engine::Color BaseColor = engine::Color::White();
    engine::Color BaseColorEmissive = engine::Color::Black();
    engine::Color GrownColor = engine::Color::White();
    engine::Color GrownColorEmissive = engine::Color::Black();
    engine::Ref<engine::MeshRenderer> Renderer;

    void Grow(bool instant) override;

private:
    void SetColors(const engine::Color& color, const engine::Color& emissive);
    // Kept between calls, so the tween steps refill one block instead of building new ones.
    engine::MaterialPropertyBlock _block;
};
