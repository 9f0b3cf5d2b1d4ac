#pragma once
// A two-pole resonant low-pass (the usual biquad), one state per channel. Cut-offs at or
// above half the sample rate pass the sound through.
#include <array>

namespace engine {

class LowPass {
public:
    // Recomputes the coefficients only when something changed.
    void Configure(float cutoff, float q, int sampleRate);
    bool Active() const { return _active; }
    void Reset() { _state = {}; }
    float Process(int channel, float x) {
        auto& s = _state[channel];
        float y = _b0 * x + _b1 * s.x1 + _b2 * s.x2 - _a1 * s.y1 - _a2 * s.y2;
        s.x2 = s.x1;
        s.x1 = x;
        s.y2 = s.y1;
        s.y1 = y;
        return y;
    }

private:
    struct State {
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::array<State, 2> _state{};
    float _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    float _cutoff = -1, _q = -1;
    int _rate = 0;
    bool _active = false;
};

}  // namespace engine
