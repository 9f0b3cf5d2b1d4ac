/*
 * Opens and closes a popup through its object's active state, keeping the open flag and the modal
 * entry in step.
 */
#include "ui/Popup.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"

void Popup::Open() {
    _opened = true;
    gameObject()->SetActive(true);
    if (GameController* game = GameController::Instance())
        if (PlayerController* player = game->Player.Get()) player->ReleaseStick();
    if (_modal) ModalScreens::SetShowing(*_modal, true);
}

void Popup::Close() {
    _opened = false;
    gameObject()->SetActive(false);
    if (_modal) ModalScreens::SetShowing(*_modal, false);
}

void Popup::OnDestroy() {
    // A popup destroyed while open has had no Close, and its screen would still count as showing.
    if (_modal && _opened) ModalScreens::SetShowing(*_modal, false);
}
