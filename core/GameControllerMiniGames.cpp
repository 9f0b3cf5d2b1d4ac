// The game controller's side of the mini-games: the running game, the hand-over of the camera
// back to the farmer, and the console's view toggles.
#include <string>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/console/Console.h"
#include "engine/loop/Time.h"
#include "engine/math/ColorUtility.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "minigames/MiniGame.h"
#include "ui/UIController.h"

// Keeps track of the one running mini-game and puts the scene back in order when it finishes. A
// start records the game and parks the bike; the end clears that record, stamps the time on the
// player and glides the camera and shadows back to normal. Asking a game to close only forwards
// the request, so the record stays until the end is reported. The view toggles act on objects
// looked up at call time and skip those they can't find; with PF_DEV_TOOLS defined, most of them
// also become console commands.
void GameController::OnMiniGameStarted(MiniGame* minigame) {
    _currentMinigame = engine::Ref<MiniGame>(minigame);
    IsInMiniGame = true;
    if (PlayerController* player = Player.Get()) {
        // Saved before the bike is put away, because ResetBike later goes back to the player's
        // previous bike state.
        player->SaveBikeState();
        player->SetBikeState(false);
    }
}

void GameController::OnMiniGameEnded() {
    IsInMiniGame = false;
    _currentMinigame.Reset();
    PlayerController* player = Player.Get();
    if (player) player->LastMiniGameCompleted = engine::Time::Now();
    if (CameraRig* rig = CameraRig::Instance()) {
        // The limit drops to 0 first and then climbs to 25 over two seconds, so the camera picks
        // up speed gradually on its way to the farmer.
        rig->SpeedLimit = 0;
        engine::Ref<CameraRig> r(rig);
        // Both lambdas hold a Ref, as the rig may go before the tween ends; the getter then
        // answers 25, the end value.
        engine::Tween::To<float>([r] { return r ? r->SpeedLimit : 25.0f; },
                                 [r](float v) {
                                     if (CameraRig* c = r.Get()) c->SpeedLimit = v;
                                 },
                                 25.0f, 2.0f)
            .SetLink(rig->gameObject());
        rig->Target = engine::Ref<engine::Transform>(player ? player->transform() : nullptr);
        rig->SetFreeze(false);
        rig->SetCameraPreset(GamePreset, 1, engine::Ease::InOutQuad, true);
    }
    // Stands outside the camera block, so the shadow distance returns to 50 even when there is no
    // rig.
    engine::Tween::To<float>([] { return engine::RenderSettings::GetShadowDistance(); },
                             [](float v) { engine::RenderSettings::SetShadowDistance(v); }, 50.0f, 0.5f)
        .SetLink(gameObject());
}

void GameController::CloseMiniGame() {
    if (MiniGame* game = _currentMinigame.Get()) game->EndMiniGame();
}

void GameController::VisualResetPlayerAfterMinigame() {
    PlayerController* player = Player.Get();
    if (!player) return;
    if (engine::Transform* visual = player->VisualRoot.Get()) visual->gameObject()->SetActive(true);
    player->ReleaseStick();
    ResetBike();
}

// Undoes the parking done in OnMiniGameStarted: a farmer who was on foot stays on foot.
void GameController::ResetBike() {
    if (PlayerController* player = Player.Get()) player->SetBikeState(player->GetBikePreviousState());
}

bool GameController::SeePets() const {
    auto save = GameSave();
    return save && save->SeePets;
}

void GameController::SetSeePets(bool see) {
    auto save = GameSave();
    if (!save || save->SeePets == see) return;
    save->SeePets = see;
}

// Only the alpha changes, so the interface objects stay active. The mode flag is recorded even
// when there is no interface to fade.
void GameController::HideUI(bool hide) {
    UIController* ui = UIController::Instance();
    if (engine::CanvasGroup* group = ui ? ui->CanvasGroup.Get() : nullptr) group->Alpha = hide ? 0.0f : 1.0f;
    _creaMode = hide;
}

void GameController::ToggleSigns(bool on) {
    UIController* ui = UIController::Instance();
    if (engine::Transform* signs = ui ? ui->SignRoot.Get() : nullptr) signs->gameObject()->SetActive(on);
}

// Switches the renderer alone, whereas SetSimpleCharacter deactivates the whole hat object.
void GameController::SetHatVisible(bool visible) {
    engine::GameObject* hat = engine::SceneManager::Instance().Find("Hat");
    if (engine::MeshRenderer* r = hat ? hat->GetComponent<engine::MeshRenderer>() : nullptr) r->SetEnabled(visible);
}

// The hat goes before the colour is read, so an unreadable colour still hides it but leaves the
// body as it was.
void GameController::SetSimpleCharacter(const std::string& color) {
    if (engine::GameObject* hat = engine::SceneManager::Instance().Find("Hat")) hat->SetActive(false);
    engine::Color parsed;
    if (!engine::ColorUtility::TryParseHtmlString(color, parsed)) return;
    PlayerController* player = Player.Get();
    engine::Renderer* body = player ? player->Renderer.Get() : nullptr;
    if (!body) return;
    // Paints a copy, since the original material may be shared with other renderers that must keep
    // their colour.
    auto material = body->SharedMaterial ? std::make_shared<engine::Material>(*body->SharedMaterial)
                                         : std::make_shared<engine::Material>();
    material->SetColor(parsed);
    body->SharedMaterial = material;
}

void GameController::RegisterMiniGameCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    const auto owner = GetInstanceID();
    engine::Ref<GameController> self(this);
    // Turns a bool setter into a command. "true", "True" and "1" mean on, other text means off,
    // and a call without arguments or after the controller has gone does nothing.
    auto flag = [self](void (GameController::*set)(bool)) {
        return [self, set](const Console::Args& a) {
            if (GameController* g = self.Get(); g && !a.empty()) (g->*set)(a[0] == "true" || a[0] == "True" || a[0] == "1");
        };
    };
    auto on = [](const char* name) { return std::vector<engine::ConsoleArg>{{name, "bool", {}}}; };
    Console::Register(owner, "EnableMiniGames", on("enabled"),
                      [](const Console::Args& a) { MiniGamesEnabled = !a.empty() && (a[0] == "true" || a[0] == "True" || a[0] == "1"); },
                      "lets the animals start their mini-games or not");
    Console::Register(owner, "HideUI", on("hide"), flag(&GameController::HideUI), "hides the whole interface");
    Console::Register(owner, "ToggleSigns", on("on"), flag(&GameController::ToggleSigns), "shows or hides the signs");
    Console::Register(owner, "SetHatVisible", on("visible"), flag(&GameController::SetHatVisible), "shows or hides the hat");
    Console::Register(owner, "SetSimpleCharacter", {{"color", "string", {}}},
                      [self](const Console::Args& a) {
                          if (GameController* g = self.Get(); g && !a.empty()) g->SetSimpleCharacter(a[0]);
                      },
                      "hides the hat and paints the farmer in one colour");
#endif
}
