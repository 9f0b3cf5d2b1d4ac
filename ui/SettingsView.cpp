/*
 * Wires the close and legal buttons at start, and ties the panel's visibility to the IsShowing
 * flag and to the current push item, which is hidden when the panel shows and shown again when it
 * hides.
 */
#include "ui/SettingsView.h"

#include "monetisation/Vorn/CoreManager.h"
#include "monetisation/VornPushItem.h"

void SettingsView::Start() {
    // The close listener looks the view up through this Ref on each click, so a view already gone
    // is skipped.
    engine::Ref<SettingsView> self(this);
    if (engine::Button* close = closeButton.Get())
        close->OnClick.AddListener([self] {
            if (SettingsView* view = self.Get()) view->Hide();
        });
    if (engine::Button* privacy = privacyButton.Get())
        privacy->OnClick.AddListener([] {
            if (Vorn::CoreManager* core = Vorn::CoreManager::Instance()) core->OpenPrivacyPolicy();
        });
    if (engine::Button* user = userButton.Get())
        user->OnClick.AddListener([] {
            if (Vorn::CoreManager* core = Vorn::CoreManager::Instance()) core->OpenUserAgreementByWeb();
        });
}

void SettingsView::Show() {
    IsShowing = true;
    PanelBase::Show();
    VornPushItem::HideCurrentVornPushItem();
}

void SettingsView::Hide() {
    IsShowing = false;
    PanelBase::Hide();
    VornPushItem::ShowCurrentVornPushItem();
}
