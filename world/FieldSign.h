#pragma once
// The floating marker over a field the player may work. Its look, placement and fade come
// with the interface; so far it only lives and goes.
#include "engine/scene/Component.h"

class Field;

class FieldSign : public engine::Behaviour {
public:
    void Init(Field& field) {}
    // Hides the sign for good.
    void Destroy();
};
