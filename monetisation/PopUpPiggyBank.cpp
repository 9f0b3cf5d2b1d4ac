/*
 * Switches the popup's visual root; opening also stamps the save, and closing reports an analytics
 * event.
 */
#include "monetisation/PopUpPiggyBank.h"

#include "core/FarmSave.h"
#include "core/GameManager.h"
#include "monetisation/AnalyticsManager.h"

void PopUpPiggyBank::Show() {
    if (engine::GameObject* root = VisualRoot.Get()) root->SetActive(true);
    if (auto save = GameManager<FarmSave>::GameSave()) save->LastPiggyBankOpenDT = engine::DateTime::Now();
}

void PopUpPiggyBank::Close() {
    // Keeps a repeated Close from reporting twice, and guarantees VisualRoot is set below.
    if (!IsOpened()) return;
    VisualRoot->SetActive(false);
    AnalyticsManager::TrackDesignEvent("PiggyBank:Closed", 0);
}
