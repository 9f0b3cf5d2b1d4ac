#pragma once
// The piggy-bank popup. So far it opens and stamps when it did; its contents, video button and
// collection come with the services.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class PopUpPiggyBank : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> VisualRoot;

    // Its visual root shows.
    bool IsOpened() const { return VisualRoot && VisualRoot->activeSelf(); }
    void Show();
    // Its visual root hides: nothing else counts it as showing.
    void Close();
};
