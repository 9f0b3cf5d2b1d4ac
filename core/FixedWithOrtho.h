#pragma once
// Keeps an orthographic camera's visible width fixed whatever the screen's shape.
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

class FixedWithOrtho : public engine::Behaviour {
public:
    float OthographicWidth = 10.0f;  // world units kept across the screen
    engine::Ref<engine::Camera> _cam;

    void Start() override;
    void UpdateSize();
};
