#pragma once
// The reveal of a newly won skin. So far it has what the worker popup asks of it: the event
// raised when it closes. The reveal itself comes with the skin shop.
#include "core/SubscriberEvent.h"
#include "engine/scene/Component.h"

class PopUpNewSkin : public engine::Behaviour {
public:
    static inline SubscriberEvent<> OnClose;
};
