/*
 * Listens from Awake, hides itself in Start, then follows the world picto's click and the
 * world-loaded event.
 */
#include "ui/LoadingView.h"

#include "ui/WorldSelectorPicto.h"
#include "world/WorldController.h"

void LoadingView::Awake() {
    WorldSelectorPicto::OnWorldSelectorPictoClick.Subscribe(this, [this] { Show(); });
    WorldController::OnWorldLoaded.Subscribe(this, [this] { Hide(); });
}

void LoadingView::Start() { Hide(); }
