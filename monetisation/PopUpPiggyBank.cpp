#include "monetisation/PopUpPiggyBank.h"

#include "core/FarmSave.h"
#include "core/GameManager.h"

void PopUpPiggyBank::Show() {
    if (engine::GameObject* root = VisualRoot.Get()) root->SetActive(true);
    if (auto save = GameManager<FarmSave>::GameSave()) save->LastPiggyBankOpenDT = engine::DateTime::Now();
}
