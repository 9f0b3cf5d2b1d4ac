#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
std::vector<Light*>& Registry() {
    // Never destroyed: objects may still leave it while statics are torn down at exit.
    static auto* lights = new std::vector<Light*>();
    return *lights;
}
}  // namespace

Light::Light() { Registry().push_back(this); }

Light::~Light() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

Vector3 Light::Direction() const { return transform() ? transform()->Forward() : Vector3::Forward(); }

Light* Light::Sun() {
    Light* best = nullptr;
    for (Light* l : Registry())
        if (l->isActiveAndEnabled() && (!best || l->Intensity > best->Intensity)) best = l;
    return best;
}

}  // namespace engine
