#include "ui/TutoManager.h"

#include "ui/ButtonBike.h"
#include "ui/UIController.h"
#include "world/Parcel.h"

void TutoManager::RefreshBtns() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    ui->RefreshHC();
    if (ButtonBike* bike = ui->BikeButton.Get()) bike->RefreshActive();
}
