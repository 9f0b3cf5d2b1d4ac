#pragma once
// The game's exit dialog: game time stands still while it is open; leaving quits through the
// SDK, cancelling (or the close cross, or the back key) carries on playing.
#include "engine/ui/Button.h"
#include "ui/PanelBase.h"

class ExitView : public PanelBase {
public:
    ExitView() : PanelBase(ModalScreen::ExitDialog) {}

    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::ExitDialog); }
    static ExitView* Instance() { return _instance.Get(); }

    engine::Ref<engine::Button> exitBtn;
    engine::Ref<engine::Button> cancelBtn;
    engine::Ref<engine::Button> closeBtn;  // optional

    // The game's time scale while the dialog is open.
    static inline float tmpTimeScale = 1;

    void Show() override;
    void Close();
    void OnExitBtnClick();
    void OnCanelBtnClick();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<ExitView> _instance;
};
