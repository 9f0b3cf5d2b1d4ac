/*
 * Freezes game time while the exit question is open and restores it afterwards. Show stores the
 * current time scale before setting it to 0; Close, or OnDestroy for a dialog still open, puts it
 * back. Show also requests an interstitial and hides the current push item, which Close brings
 * back.
 */
#include "monetisation/ExitView.h"

#include "engine/loop/Time.h"
#include "engine/prefs/Prefs.h"
#include "monetisation/Vorn/ToolManager.h"
#include "monetisation/VornAdsManager.h"
#include "monetisation/VornPushItem.h"
#include "ui/PopupRain.h"

void ExitView::Awake() { _instance = engine::Ref<ExitView>(this); }

void ExitView::OnDestroy() {
    if (_instance.Get() == this) _instance = {};
    // A dialog gone while open must not leave the game frozen.
    if (isShowing) engine::Time::SetTimeScale(tmpTimeScale);
    PanelBase::OnDestroy();
}

void ExitView::Start() {
    // The listeners hold a Ref, not a bare pointer, so a click after the dialog is destroyed does
    // nothing.
    engine::Ref<ExitView> self(this);
    auto on = [self](void (ExitView::*handler)()) {
        return [self, handler] {
            if (ExitView* view = self.Get()) (view->*handler)();
        };
    };
    if (engine::Button* b = exitBtn.Get()) b->OnClick.AddListener(on(&ExitView::OnExitBtnClick));
    if (engine::Button* b = cancelBtn.Get()) b->OnClick.AddListener(on(&ExitView::OnCanelBtnClick));
    if (engine::Button* b = closeBtn.Get()) b->OnClick.AddListener(on(&ExitView::OnCanelBtnClick));
    // The base's Hide is called instead of Close, which would also bring up the push item at
    // start-up.
    PanelBase::Hide();
}

void ExitView::Show() {
    engine::Prefs::Save();
    // A second Show while open would store the frozen 0 as the scale to return to, and closing
    // would leave the game stopped.
    if (!isShowing) {
        tmpTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0);
    }
    PanelBase::Show();
    VornAdsManager::showInterstitial("exit_game");
    VornPushItem::HideCurrentVornPushItem();
}

void ExitView::Close() {
    // Read before Hide ends the showing state; closing a dialog that was not open must not
    // overwrite the time scale.
    const bool wasShowing = isShowing;
    PanelBase::Hide();
    if (wasShowing) engine::Time::SetTimeScale(tmpTimeScale);
    if (!PopupRain::isShowing()) VornPushItem::ShowCurrentVornPushItem();
}

void ExitView::OnExitBtnClick() {
    // Closing first restores the time scale, so the game is not frozen if it runs on after the
    // exit request.
    Close();
    Vorn::ToolManager::Instance()->ApplicationExit();
}

void ExitView::OnCanelBtnClick() { Close(); }
