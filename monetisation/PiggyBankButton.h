#pragma once
// The HUD's piggy-bank button. Its fill and bounce come with the services.
#include "engine/scene/Component.h"

class PiggyBankButton : public engine::Behaviour {
public:
    void Refresh(bool bounce) {}
};
