#pragma once
// A bee hovering around its hive on a noise-driven path, its trail behind it.
#include "engine/math/Vector3.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Component.h"

class BeeController : public engine::Behaviour {
public:
    float speed = 0.25f;
    float PathHeigh = 3;
    float HorizontalRadius = 2;
    float VerticalRadius = 1;
    engine::Ref<engine::TrailRenderer> Trail;

    // Four octaves of Perlin noise around 0.
    static float Fbm(float t, float seed);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    float _seed = 0;
    engine::Vector3 _lastPos;
};
