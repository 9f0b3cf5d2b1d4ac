#include "ui/TutoManager.h"

#include "ui/UIController.h"
#include "world/Parcel.h"

void TutoManager::RefreshBtns() {
    // The bike button refreshes with the interface.
    if (UIController* ui = UIController::Instance()) ui->RefreshHC();
}
