/*
 * Swaps the sheep's body shape only when readiness to collect flips, remembered in _hasWool.
 */
#include "actors/SheepController.h"

void SheepController::Update() {
    AnimalController::Update();
    const bool ready = ReadyToCollect();
    if (ready == _hasWool) return;
    if (engine::MeshFilter* body = Renderer.Get()) body->SetShape(ready ? SheepWithFurr : SheepWithoutFurr);
    _hasWool = ready;
}
