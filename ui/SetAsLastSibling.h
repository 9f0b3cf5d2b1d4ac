#pragma once
// Whenever enabled, its object moves above its siblings.
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

class SetAsLastSibling : public engine::Behaviour {
public:
    void OnEnable() override { transform()->SetAsLastSibling(); }
};
