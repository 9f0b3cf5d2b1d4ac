#include "ui/IdleUI.h"

void IdleUI::Awake() { _instance = this; }

void IdleUI::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}
