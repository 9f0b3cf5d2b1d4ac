#pragma once
// The box that tells of the next world after the owl landed. So far it only is there for the
// interface controller to hold; its message and button come with the game popups.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class PopUpTravelInfo : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> VisualRoot;
    bool IsOpened() const { return VisualRoot && VisualRoot->activeSelf(); }
};
