/*
 * Switches a panel through its canvas group and keeps the flag, the ad and the modal entry in step
 * with it, skipping whichever of them the panel lacks.
 */
#include "ui/PanelBase.h"

#include "monetisation/VornAdsManager.h"

void PanelBase::Show() {
    isShowing = true;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 1;
        group->Interactable = true;
        group->BlocksRaycasts = true;
    }
    if (showOriginAds)
        if (VornAdsManager* ads = VornAdsManager::instance()) ads->showOriginAds();
    if (_modal) ModalScreens::SetShowing(*_modal, true);
}

void PanelBase::Hide() {
    isShowing = false;
    if (engine::CanvasGroup* group = canvasGroup.Get()) {
        group->Alpha = 0;
        group->Interactable = false;
        group->BlocksRaycasts = false;
    }
    if (showOriginAds) VornAdsManager::hideOriginAds();
    if (_modal) ModalScreens::SetShowing(*_modal, false);
}

void PanelBase::OnDestroy() {
    // A panel destroyed while showing may have had no Hide, and its modal entry would otherwise
    // stay set.
    if (_modal && isShowing) ModalScreens::SetShowing(*_modal, false);
}
