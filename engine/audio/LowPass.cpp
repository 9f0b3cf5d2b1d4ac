/*
 * Turns a cut-off and a resonance into normalised biquad coefficients, which Process then applies
 * sample by sample.
 */
#include "engine/audio/LowPass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void LowPass::Configure(float cutoff, float q, int sampleRate) {
    if (cutoff == _cutoff && q == _q && sampleRate == _rate) return;
    bool wasActive = _active;
    _cutoff = cutoff;
    _q = q;
    _rate = sampleRate;
    _active = cutoff > 0 && sampleRate > 0 && cutoff < sampleRate * 0.5f;
    if (!_active) return;
    // Samples remembered from before a pass-through spell are stale; a change between two active
    // settings keeps the history, so the sound runs on unbroken.
    if (!wasActive) Reset();
    float w0 = 2.0f * std::numbers::pi_v<float> * std::max(cutoff, 10.0f) / sampleRate;
    float alpha = std::sin(w0) / (2.0f * std::max(q, 0.1f));
    float c = std::cos(w0);
    float a0 = 1.0f + alpha;
    _b0 = (1.0f - c) * 0.5f / a0;
    _b1 = (1.0f - c) / a0;
    _b2 = _b0;
    _a1 = -2.0f * c / a0;
    _a2 = (1.0f - alpha) / a0;
}

}  // namespace engine
