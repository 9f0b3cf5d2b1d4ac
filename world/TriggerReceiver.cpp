/*
 * Makes the collider on its object a trigger at start, logging an error if there is none, and
 * passes exits on to the subscribers.
 */
#include "world/TriggerReceiver.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

void TriggerReceiver::Start() {
    if (auto* collider = gameObject()->GetComponent<engine::Collider>()) {
        collider->IsTrigger = true;
        return;
    }
    engine::Log::Errorf("Trigger Receiver on object {} doesn't have a Collider. Pls fix it", gameObject()->Name());
}

void TriggerReceiver::OnTriggerExit(engine::Collider* other) {
    if (OnTriggerExitEvent.Count() > 0) OnTriggerExitEvent.Raise(other);
}
