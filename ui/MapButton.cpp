/*
 * Wires the HUD button to the map and keeps its red dot in step with the seen marks of the world
 * previews. A click is tracked first, then stops the player and opens the map; closing the map
 * lets the player move again.
 */
#include "ui/MapButton.h"

#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/ui/Button.h"
#include "monetisation/AnalysticController.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapVideoManager.h"

void MapButton::Awake() {
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        button->OnClick.AddListener([self = engine::Ref<MapButton>(this)] {
            if (MapButton* b = self.Get()) b->OnClick_OpenMap();
        });
}

void MapButton::OnEnable() {
    // The Ref is checked again inside the call, since the button may be gone a frame later.
    DeferredCalls::InvokeNextFrame(this, [self = engine::Ref<MapButton>(this)] {
        if (MapButton* b = self.Get())
            if (engine::GameObject* dot = b->redPoint.Get()) dot->SetActive(!MiniMapVideoManager::HadAllShownMiniMapVideo());
    });
}

void MapButton::OnClick_OpenMap() {
    AnalysticController::OnSelfMapClick();
    MiniMapController* map = MiniMapController::Instance();
    if (!map) return;
    // SetVisible reads this flag while placing the camera: false centres on the player's own x.
    map->FocusOnSection = false;
    if (GameController* game = GameController::Instance())
        if (PlayerController* player = game->Player.Get()) player->CanMove(false);
    map->SetVisible(true, "Button");
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("MapOpening", false, 1, 1);
}
