#pragma once
// The HUD's piggy-bank button. Its fill and bounce come with the services; diamonds on their way
// to the bank fly to its pig picture.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class PiggyBankButton : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> PictoRoot;

    void Refresh(bool bounce) {}
};
