/*
 * Advances a hue from a random start each frame and writes it to the renderer's property block as
 * a fully saturated outline colour.
 */
#include "ui/RainbowOutline.h"

#include <cmath>

#include "engine/loop/Time.h"
#include "engine/math/Random.h"
#include "engine/render/MaterialPropertyBlock.h"

void RainbowOutline::Start() { _hue = engine::Random::Range(0.0f, 0.9999f); }

void RainbowOutline::Update() {
    _hue += Speed * engine::Time::DeltaTime();
    // Keeps only the fraction, so 1.02 carries on as 0.02.
    if (_hue > 1) _hue = std::fmod(_hue, 1.0f);
    engine::Renderer* renderer = MR.Get();
    if (!renderer) return;
    // The renderer's own values, so other users of the material keep theirs.
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    block.SetColor("_OutlineColor", engine::Color::HSVToRGB(_hue, 1, 1));
    renderer->SetPropertyBlock(block);
}
