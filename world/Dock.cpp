/*
 * Shows the map while a collider tagged "Leader" is inside the dock's trigger and hides it on
 * leaving. The parcel's tracking index selects what is shown, or an empty text when the dock has
 * no parent parcel.
 */
#include "world/Dock.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "ui/MiniMapController.h"
#include "world/Parcel.h"

void Dock::OnTriggerEnter(engine::Collider* other) {
    if (!Initialized || !other || !other->gameObject()->CompareTag("Leader")) return;
    MiniMapController* map = MiniMapController::Instance();
    if (!map) return;
    Parcel* parcel = gameObject()->GetComponentInParent<Parcel>();
    map->FocusOnSection = true;
    map->SetVisible(true, parcel ? parcel->TrackingIndex() : "");
}

void Dock::OnTriggerExit(engine::Collider* other) {
    if (!Initialized || !other || !other->gameObject()->CompareTag("Leader")) return;
    if (MiniMapController* map = MiniMapController::Instance()) map->SetVisible(false, "");
}
