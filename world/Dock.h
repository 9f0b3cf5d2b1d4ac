#pragma once
// A dock on a dock parcel: while the farmer stands on it, the map opens on its section for
// boat travel. It answers only once its parcel is set up as unlocked.
#include "engine/scene/Component.h"

class Dock : public engine::Behaviour {
public:
    bool Initialized = false;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};
