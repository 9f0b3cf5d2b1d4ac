#pragma once
// The box that tells of the new world after the owl landed. It waits behind the recap and the
// shop; its button runs what its opener asked. The rest of the game popups come later.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

class PopUpTravelInfo : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> VisualRoot;
    engine::Ref<engine::Text> MessageText;

    bool IsOpened() const { return _isOpened; }
    void Show(std::function<void()> onClick);
    void OnButtonClick();

    void Awake() override;
    void Update() override;

private:
    bool _isOpened = false;
    std::function<void()> _onClick;
};
