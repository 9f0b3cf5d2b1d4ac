/*
 * Shows the honey and the sign according to readiness, and drops the product directly when the
 * player touches the hive.
 */
#include "actors/Beehive.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"

void Beehive::Update() {
    // A static hive skips the base update altogether, so its sign has to be refreshed here.
    if (IsStatic) SetSignIsVisible(ReadyToCollect());
    else AnimalController::Update();
    const bool ready = ReadyToCollect();
    for (const auto& honey : Honeys)
        if (engine::GameObject* go = honey.Get()) go->SetActive(ready);
}

void Beehive::Interact(engine::Ref<engine::GameObject> sender) {
    engine::GameObject* go = sender.Get();
    if (!go || !go->GetComponent<PlayerController>()) return;
    if (ReadyToCollect() && GameController::IsInNormalGameplay()) DropLoot(0, nullptr, false);
}
