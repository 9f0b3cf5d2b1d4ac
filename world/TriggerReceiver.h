#pragma once
// Tells whoever listens when something leaves the trigger on its object.
#include "core/SubscriberEvent.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

class TriggerReceiver : public engine::Behaviour {
public:
    using ReceiverEvent = SubscriberEvent<engine::Collider*>;
    ReceiverEvent OnTriggerExitEvent;

protected:
    void Start() override;
    void OnTriggerExit(engine::Collider* other) override;
};
