#pragma once
// A beehive: an animal that never flees and gives its honey when the farmer touches it.
#include <vector>

#include "actors/AnimalController.h"
#include "engine/scene/GameObject.h"

class Beehive : public AnimalController {
public:
    // Shown while honey is ready.
    std::vector<engine::Ref<engine::GameObject>> Honeys;

    void Interact(engine::Ref<engine::GameObject> sender) override;
    void Flee(bool fromHuman) override {}

protected:
    void Update() override;
};
