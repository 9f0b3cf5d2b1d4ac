/*
 * Turns linear progress into eased progress and maps eases to names and back. Evaluate pins the
 * ends, then picks a formula by ease; the bounce, elastic and flash families go through the
 * helpers above it, and the rest are computed in place. The name functions rest on two parallel
 * tables whose index equals the enumerator's value, so both must follow the order of Ease with no
 * gaps. Nothing here keeps state between calls.
 */
#include "engine/tween/Easing.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

constexpr float Pi = 3.14159265358979f;
constexpr float HalfPi = Pi * 0.5f;
constexpr float TwoPi = Pi * 2.0f;

float OutBounce(float t) {
    // Four parabolic hops, each lower than the last, landing at 1.
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}

// The elastic spring: `a` is the amplitude (at least 1), `p` the period.
void ElasticShape(float& a, float& p, float& s, float defaultPeriod) {
    // Fills in the defaults in the caller's own `a` and `p`, and sets the phase shift `s` on both
    // branches, so callers may leave it uninitialised.
    if (p == 0.0f) p = defaultPeriod;
    // An amplitude below 1 would put 1/a outside the domain of asin. At exactly 1 the general
    // formula also yields p/4, so the two branches join smoothly.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / TwoPi * std::asin(1.0f / a);
    }
}

// Moving t to -1..0 makes the swing grow towards the end. The phase shift makes a * sin(-s * TwoPi
// / p) equal -1, which is why the curve arrives at 1 for whatever amplitude is used.
float InElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.3f);
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
}

float OutElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.3f);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) + 1.0f;
}

// Rescales t to -1..1 and uses a growing swing before the middle and a fading one after it. Both
// formulas give 0.5 at the middle, so there is no jump.
float InOutElastic(float t, float a, float p) {
    float s;
    ElasticShape(a, p, s, 0.45f);
    t = t * 2.0f - 1.0f;
    if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * TwoPi / p));
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * TwoPi / p) * 0.5f + 1.0f;
}

// Flashes: the value runs to the end and back `n` times, landing on the end; `shaped` bends
// the progress first (in, out or in-out).
float FlashWave(float shaped, float flashes) {
    // Rounds to a whole count of at least 1. The default overshoot of 1.70158 therefore means 2
    // flashes.
    int n = static_cast<int>(std::lround(flashes));
    if (n < 1) n = 1;
    // An odd number of runs makes the last one go upwards and finish at 1. With n = 2 there are
    // three runs: progress 0.4 gives phase 1.2, which lies in the falling run and returns 0.8.
    float phase = shaped * static_cast<float>(2 * n - 1);
    float seg = std::floor(phase);
    float u = phase - seg;
    return (static_cast<int>(seg) % 2 == 0) ? u : 1.0f - u;
}

constexpr std::array<Ease, 36> kAll = {
    Ease::Unset,      Ease::Linear,    Ease::InSine,       Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,      Ease::OutCubic,  Ease::InOutCubic, Ease::InQuart,
    Ease::OutQuart,   Ease::InOutQuart, Ease::InQuint,     Ease::OutQuint,  Ease::InOutQuint, Ease::InExpo,
    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,       Ease::OutCirc,   Ease::InOutCirc, Ease::InElastic,
    Ease::OutElastic, Ease::InOutElastic, Ease::InBack,    Ease::OutBack,   Ease::InOutBack, Ease::InBounce,
    Ease::OutBounce,  Ease::InOutBounce, Ease::Flash,      Ease::InFlash,   Ease::OutFlash,  Ease::InOutFlash,
};

// Must match kAll entry for entry: Name indexes this table by enumerator value, and TryParse uses
// an index found here to read kAll.
constexpr std::array<const char*, 36> kNames = {
    "Unset",      "Linear",    "InSine",       "OutSine",   "InOutSine", "InQuad",
    "OutQuad",    "InOutQuad", "InCubic",      "OutCubic",  "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart", "InQuint",     "OutQuint",  "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo", "InCirc",       "OutCirc",   "InOutCirc", "InElastic",
    "OutElastic", "InOutElastic", "InBack",    "OutBack",   "InOutBack", "InBounce",
    "OutBounce",  "InOutBounce", "Flash",      "InFlash",   "OutFlash",  "InOutFlash",
};

}  // namespace

float Easing::Evaluate(Ease ease, float t, float o, float period) {
    // Some formulas miss the ends slightly, for example InExpo gives about 0.001 at 0 and OutExpo
    // about 0.999 at 1. Returning early keeps a tween's first and last values exact.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(Pi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        // Unset is evaluated as OutQuad here; no configurable default is consulted.
        case Ease::Unset:
        case Ease::OutQuad: return -t * (t - 2.0f);
        // Two half-size parabolas joined at 0.5. For t = 0.75, u becomes 1.5 and then 0.5, and the
        // result is 0.875.
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic: return InElastic(t, o, period);
        case Ease::OutElastic: return OutElastic(t, o, period);
        case Ease::InOutElastic: return InOutElastic(t, o, period);
        // Dips below 0 before rising: with the default overshoot, t = 0.3 gives about -0.08. An
        // overshoot of 0 leaves a plain cubic.
        case Ease::InBack: return t * t * ((o + 1.0f) * t - o);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((o + 1.0f) * u + o) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot is enlarged to keep the dip at
            // about 0.1 for the default value, as in InBack.
            float s = o * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // Both halves squeeze a full bounce into half the time and height. At t = 0.25 this is
            // 0.5 * (1 - 0.765625), about 0.117.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - t * 2.0f));
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
        case Ease::Flash: return FlashWave(t, o);
        case Ease::InFlash: return FlashWave(t * t, o);
        case Ease::OutFlash: return FlashWave(-t * (t - 2.0f), o);
        case Ease::InOutFlash: return FlashWave(Evaluate(Ease::InOutQuad, t), o);
    }
    // Reached for values outside the enumeration, which behave as Linear.
    return t;
}

const char* Easing::Name(Ease ease) {
    int i = static_cast<int>(ease);
    if (i < 0 || i >= static_cast<int>(kNames.size())) return "Unset";
    return kNames[static_cast<size_t>(i)];
}

// On failure `ease` is left untouched, so the caller can preset a fallback.
bool Easing::TryParse(std::string_view name, Ease& ease) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name == kNames[i]) {
            ease = kAll[i];
            return true;
        }
    return false;
}

std::span<const Ease> Easing::All() { return {kAll.data(), kAll.size()}; }

}  // namespace engine
