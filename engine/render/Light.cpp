/*
 * Keeps each live Light in a registry from construction to destruction, so the scene's light is
 * found by scanning that list.
 */
#include "engine/render/Light.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/LiveObjects.h"

namespace engine {

Light::Light() { LiveObjects<Light>::Add(this); }

Light::~Light() { LiveObjects<Light>::Remove(this); }

Vector3 Light::Direction() const { return transform() ? transform()->Forward() : Vector3::Forward(); }

Light* Light::Sun() {
    // Strict comparison: of equally bright lights the first in the list wins.
    Light* best = nullptr;
    for (Light* l : LiveObjects<Light>::All())
        if (l->isActiveAndEnabled() && (!best || l->Intensity > best->Intensity)) best = l;
    return best;
}

}  // namespace engine
