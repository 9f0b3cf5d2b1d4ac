#pragma once
// The sun: one directional light shining along its object's forward axis. With several
// enabled, the brightest one lights the scene.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    Light();
    ~Light() override;

    Color LightColor = Color::White();
    float Intensity = 1.0f;
    // Kept for the game's switches; no shadows are drawn.
    LightShadows Shadows = LightShadows::Soft;

    // The direction the light travels, in world space.
    Vector3 Direction() const;

    // The light that lights the scene: the brightest enabled one, or none.
    static Light* Sun();
};

}  // namespace engine
