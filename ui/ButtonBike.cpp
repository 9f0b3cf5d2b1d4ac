/*
 * Ties the vehicle button to the current vehicle: the change event decides whether the object is
 * active, and a click toggles riding. SetState only swaps the picture, and after Start has set the
 * mount one it is left to callers.
 */
#include "ui/ButtonBike.h"

#include "actors/PlayerController.h"
#include "actors/VehicleManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "ui/UIController.h"

void ButtonBike::Awake() {
    engine::Ref<ButtonBike> self(this);
    if (auto* button = GetComponent<engine::Button>())
        button->OnClick.AddListener([self] {
            if (ButtonBike* b = self.Get()) b->OnBikeButtonClicked();
        });
    // Subscribed in Awake and not dropped on disable, because RefreshActive switches this object
    // off and a later change has to switch it back on.
    VehicleManager::OnVehicleChanged.Subscribe(this, [self] {
        if (ButtonBike* b = self.Get()) b->RefreshActive();
    });
}

bool ButtonBike::HasCurrentVehicle() {
    const VehicleManager* vehicles = VehicleManager::instance();
    return vehicles && vehicles->CurVehicleId() != -1;
}

void ButtonBike::Start() {
    SetState(false);
    RefreshActive();
}

PlayerController* ButtonBike::Player() {
    // Looked up on first need and again while the reference is empty; the result can still be
    // null.
    if (!_player)
        if (GameController* game = GameController::Instance()) _player = game->Player;
    return _player.Get();
}

void ButtonBike::SetState(bool active) {
    if (engine::Image* picto = PictoImage.Get()) picto->Sprite = active ? UnMountPicto : MountPicto;
}

void ButtonBike::RefreshActive() { gameObject()->SetActive(HasCurrentVehicle()); }

void ButtonBike::OnBikeButtonClicked() {
    PlayerController* player = Player();
    if (HasCurrentVehicle()) {
        if (player) player->ToggleBike();
    } else if (GameController* game = GameController::Instance(); game && game->UseBikeIAP) {
        // Reached only by a click without a current vehicle while UseBikeIAP is on.
        if (UIController* ui = UIController::Instance()) ui->OpenShop(0, player);
    }
    GameController::TriggerHaptics(HapticKind::SelectionChange);
}
