#pragma once
// The rain popup: it opens as the rain starts, tells what the rain brings, and its button, once
// it can be pressed, stops the rain. Its ad slots come with the game popups.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/Popup.h"

class PopupRain : public Popup {
public:
    engine::Ref<engine::GameObject> buttonRoot;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::Text> Message;
    engine::Ref<engine::Text> HCGainText;

    PopupRain() : Popup(ModalScreen::Rain) {}
    static bool isShowing() { return ModalScreens::IsShowing(ModalScreen::Rain); }
    bool IsClickable() const { return _clickable; }

    void Open() override;
    // Ignored until half a second after opening; then the rain stops and the popup closes.
    void OnLetsGrowButtonClicked();

private:
    void Awake() override;

    bool _clickable = false;
};
