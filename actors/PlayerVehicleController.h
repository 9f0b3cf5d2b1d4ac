#pragma once
// On the player: shows the model of the vehicle ridden, gives the player that vehicle's
// wheels and its speed bonus, and follows every change of vehicle.
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class PlayerVehicleController : public engine::Behaviour {
public:
    // The models by vehicle id.
    std::vector<engine::Ref<engine::GameObject>> vehicles;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::Transform>> wheels_0, wheels_1, wheels_2, wheels_3, wheels_4;
    std::vector<std::vector<engine::Ref<engine::Transform>>> wheels;

    void RefreshVehicle();

    void Start() override;

private:
    engine::Routine WaitForCatalogue();
};
