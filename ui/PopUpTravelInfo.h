#pragma once
// The box that tells of the next world after the owl landed. So far it opens, and its close
// runs what its opener asked; its message and button come with the game popups.
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class PopUpTravelInfo : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> VisualRoot;
    bool IsOpened() const { return VisualRoot && VisualRoot->activeSelf(); }

    void Show(std::function<void()> onClose) {
        _onClose = std::move(onClose);
        if (engine::GameObject* root = VisualRoot.Get()) root->SetActive(true);
    }
    void Close() {
        if (engine::GameObject* root = VisualRoot.Get()) root->SetActive(false);
        if (auto done = std::move(_onClose)) done();
        _onClose = nullptr;
    }

private:
    std::function<void()> _onClose;
};
