/*
 * Applies the current vehicle id to the player's models, animator, wheels and speed. Start
 * subscribes first, then waits until VehicleManager has prepared its catalogue before the first
 * RefreshVehicle; later changes of vehicle run the same method again, so it must stay repeatable.
 */
#include "actors/PlayerVehicleController.h"

#include "actors/PlayerController.h"
#include "actors/VehicleManager.h"

void PlayerVehicleController::Start() {
    VehicleManager::OnVehicleChanged.Subscribe(this, [this] { RefreshVehicle(); });
    wheels = {wheels_0, wheels_1, wheels_2, wheels_3, wheels_4};
    StartCoroutine(WaitForCatalogue());
}

engine::Routine PlayerVehicleController::WaitForCatalogue() {
    co_await engine::WaitUntil([] { return VehicleManager::IsInitialized; });
    RefreshVehicle();
}

void PlayerVehicleController::RefreshVehicle() {
    VehicleManager* manager = VehicleManager::instance();
    // Without a manager the id is -1, which matches no model: each one is hidden before the early
    // return below.
    const int id = manager ? manager->CurVehicleId() : -1;
    for (size_t i = 0; i < vehicles.size(); ++i)
        if (engine::GameObject* model = vehicles[i].Get()) model->SetActive(static_cast<int>(i) == id);
    if (engine::Animator* a = animator.Get()) a->SetInteger("diving_type", id);
    if (id < 0) return;
    PlayerController* player = gameObject()->GetComponent<PlayerController>();
    if (!player) return;
    // An id beyond the wheel sets leaves the player's wheels as they were.
    if (id < 5 && id < static_cast<int>(wheels.size())) player->BikeWheels = wheels[static_cast<size_t>(id)];
    if (manager && id < static_cast<int>(manager->vehicleItems.size())) {
        const SkinItem& item = manager->vehicleItems[static_cast<size_t>(id)];
        if (item.isAddMoveSpeed) player->BikeSpeedMultiplier = item.moveSpeedValue;
    }
}
