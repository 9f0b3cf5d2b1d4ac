#pragma once
// A dock on a dock parcel: it opens the map's travel view (with the map) only once its parcel
// is set up as unlocked.
#include "engine/scene/Component.h"

class Dock : public engine::Behaviour {
public:
    bool Initialized = false;
};
