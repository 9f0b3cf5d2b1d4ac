/*
 * Writes the player's and the tutorial's current state into text labels once per frame. Update
 * takes the game, world and tutorial singletons afresh each time and checks each one before use,
 * so the readout works while parts of the game are not there. Positions go through Format and
 * every line through Show, which skips a label that is not set.
 */
#include "tools/DebugTuto.h"

#include <fmt/format.h>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "ui/TutoArrow.h"
#include "ui/TutoManager.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

// One decimal per axis: (1.26, 0, -3) becomes "(1.3, 0.0, -3.0)".
std::string DebugTuto::Format(const engine::Vector3& v) { return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z); }

namespace {
void Show(const engine::Ref<engine::Text>& label, const std::string& line) {
    if (auto* text = label.Get()) text->SetText(line);
}
}  // namespace

void DebugTuto::Update() {
    auto* game = GameController::Instance();
    PlayerController* player = game ? game->Player.Get() : nullptr;
    if (player) {
        const engine::Vector3 p = player->transform()->Position();
        if (auto* world = WorldController::Instance()) {
            // Looked up by x and z alone, so height plays no part; a spot without a parcel reads
            // "NULL".
            Parcel* parcel = world->GetParcelAtPosition(p.x, p.z);
            Show(PlayerParcelText, "Player Parcel: " + (parcel ? parcel->gameObject()->Name() : std::string("NULL")));
        }
        // Outside the world check, so the position still updates when no world is loaded.
        Show(PlayerPosText, "Player Pos: " + Format(p));
    }
    if (auto* tuto = TutoManager::Instance()) {
        Parcel* target = tuto->TutoTargetParcel.Get();
        Show(TutoParcelText, "Tuto Parcel: " + (target ? target->gameObject()->Name() : std::string("NULL")));
        if (TutoArrow* arrow = tuto->TutoArrow.Get()) {
            Show(ArrowVisibleText, std::string("Tuto Arrow Visible? ") + (arrow->Visible() ? "True" : "False"));
            if (engine::Transform* tester = arrow->VisibilityTester.Get())
                Show(TutoTargetPos, "Target Pos: " + Format(tester->Position()));
            if (engine::Transform* visual = arrow->VisualRoot.Get()) Show(ArrowPosText, "Tuto Arrow Pos: " + Format(visual->Position()));
            if (engine::Transform* root = arrow->ArrowRoot.Get()) Show(ArrowRootPosText, "Tuto Ar Root Pos: " + Format(root->Position()));
            Show(InCooldowText, std::string("In Cooldown : ") + (arrow->InCoolDown() ? "True" : "False"));
        }
    }
}
