#include "ui/MiniMapController.h"

#include "engine/scene/GameObject.h"

void MiniMapController::Init() {
    _isActive = false;
    gameObject()->SetActive(false);
}

void MiniMapController::SetVisible(bool visible, const std::string&) {
    _isActive = visible;
    gameObject()->SetActive(visible);
}

void MiniMapController::CloseInstant() {
    _isActive = false;
    gameObject()->SetActive(false);
}
