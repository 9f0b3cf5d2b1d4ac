#pragma once
// A pet following the farmer. So far it has what barns ask of it: the celebration after a
// hand-over. Following, the pets' bonuses on the ground and their looks come with the pets.
#include "engine/scene/Component.h"

class PetController : public engine::Behaviour {
public:
    void Celebrate() {}
};
