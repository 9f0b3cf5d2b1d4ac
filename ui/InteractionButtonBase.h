#pragma once
// What the tool bar's buttons share: the big picture of what they do.
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class InteractionButtonBase : public engine::Behaviour {
public:
    engine::Ref<engine::Image> ToolImage;
};
