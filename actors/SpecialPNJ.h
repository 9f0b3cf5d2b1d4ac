#pragma once
// A service character standing on a parcel. So far it is something the farmer touches and
// the tool bar can offer; its video service and bubble come with the service characters.
#include "engine/scene/Component.h"
#include "world/IDetectable.h"

class SpecialPNJ : public engine::Behaviour, public IDetectable {
public:
    void Interact(engine::Ref<engine::GameObject>) override {}
};
