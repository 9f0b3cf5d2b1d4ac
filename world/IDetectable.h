#pragma once
// Something the player's or a worker's detection volume touches: it receives Interact every
// physics step of the contact and works out the end of the contact itself.
#include "engine/scene/GameObject.h"

#include <cstdint>

class IDetectable {
public:
    IDetectable() { ++s_made; }
    virtual ~IDetectable() = default;
    virtual void Interact(engine::Ref<engine::GameObject> sender) = 0;

    // Counts the detectables ever made: what was found above a collider stays true until
    // a new one comes (one that goes away is seen going through a weak handle).
    static std::uint64_t Made() { return s_made; }

private:
    static inline std::uint64_t s_made = 0;
};
