/*
 * Carries the life cycle that the mini-games share, from start to a single end. StartMiniGame
 * records the owner, marks it busy and clears the screen; Update feeds the progress bar;
 * EndMiniGame undoes this and rewards the owner if _completed is set. Derived games call these
 * base versions from their overrides and use the helpers for props, animals, shadows and the close
 * button. The owner is held through a Ref, so a game can outlive it.
 */
#include "minigames/MiniGame.h"

#include <string>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/loop/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/SlicedFilledImage.h"
#include "engine/ui/Text.h"
#include "monetisation/TrackingManager.h"
#include "ui/CustomButton.h"
#include "ui/MiniMapController.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

namespace {
int WorldIndex() {
    const WorldController* worlds = WorldController::Instance();
    return worlds ? worlds->CurrentWorldIndex : 0;
}

void ShowLockedParcels(bool show) {
    CameraRig* rig = CameraRig::Instance();
    engine::Camera* camera = rig ? rig->Camera.Get() : nullptr;
    if (!camera) return;
    const engine::LayerMask layer = engine::LayerMask::Of(WorldLayers::LockedParcel);
    // Only the one layer bit changes: with a mask of 1110 and a layer bit of 0100, hiding gives
    // 1010 and showing gives 1110 again.
    camera->CullingMask = show ? (camera->CullingMask | layer) : engine::LayerMask(camera->CullingMask.value & ~layer.value);
}
}  // namespace

MiniGame* MiniGame::Instantiate(const engine::TemplateRef& prefab, const engine::GameObject& owner) {
    engine::GameObject* made = prefab.Instantiate(nullptr);
    MiniGame* game = made ? made->GetComponent<MiniGame>() : nullptr;
    if (game) return game;
    engine::Log::Errorf("{}: its mini-game template holds no mini-game", owner.Name());
    if (made) engine::Object::Destroy(made);
    return nullptr;
}

void MiniGame::ManageTutoHand(float lastActionTime, TutoManager::TutoState gesture) {
    TutoManager* tuto = TutoManager::Instance();
    // The last test avoids asking again for a gesture that is already on show. A game that sets
    // its last action to the lowest float gets the hand without waiting for the cooldown.
    if (tuto && engine::Time::Now() > lastActionTime + TutoManager::MiniGameTutoCooldown && tuto->CurrentTutoState != gesture)
        tuto->ShowTutoHand(gesture);
}

void MiniGame::TweenShadowDistance(float to, float duration) {
    engine::Tween::To<float>([] { return engine::RenderSettings::GetShadowDistance(); },
                             [](float v) { engine::RenderSettings::SetShadowDistance(v); }, to, duration)
        .SetLink(gameObject());
}

float MiniGame::ScreenDpi() {
    const float dpi = engine::Screen::Dpi();
    return dpi > 0 ? dpi : 96.0f;
}

// A start in world 2 with the default TrackingID is logged as "MiniGame2:Start:minigame".
std::string MiniGame::EventPrefix(int worldIndex) {
    return worldIndex <= 0 ? std::string("MiniGame:") : "MiniGame" + std::to_string(worldIndex) + ":";
}

// _owner is kept as a Behaviour because the interface itself is no engine object that a Ref could
// follow. The dynamic_cast crosses back to the interface and gives null for an owner that is gone.
IMiniGameObject* MiniGame::LinkedObject() const { return dynamic_cast<IMiniGameObject*>(_owner.Get()); }

void MiniGame::StartMiniGame(IMiniGameObject* owner, bool activeHUD) {
    _started = true;
    GameController::TriggerHaptics(HapticKind::ImpactMedium);
    TrackingManager::LogAppEvent(EventPrefix(WorldIndex()) + "Start:" + TrackingID);
    if (MiniMapController* map = MiniMapController::Instance(); map && map->IsActive()) map->CloseInstant();
    if (GameController* game = GameController::Instance()) game->OnMiniGameStarted(this);
    ShowLockedParcels(false);
    // An owner that is not a Behaviour is not remembered: it is marked busy on the next line, but
    // EndMiniGame could not reach it.
    _owner = engine::Ref<engine::Behaviour>(dynamic_cast<engine::Behaviour*>(owner));
    if (owner) owner->SetMiniGameOngoing(true);
    if (TutoManager* tuto = TutoManager::Instance(); tuto && tuto->IsInTutorial()) tuto->HideUIHand();
    if (UIController* ui = UIController::Instance()) ui->HideAll();
    if (activeHUD) ActiveHUD();
}

void MiniGame::ActiveHUD() {
    UIController* ui = UIController::Instance();
    if (!ui) return;
    ui->ShowMiniGameScreen();
    if (engine::Text* text = ui->MinigameText.Get()) text->SetText(MiniGameSentence());
}

void MiniGame::Update() {
    if (_ended) return;
    UIController* ui = UIController::Instance();
    if (engine::SlicedFilledImage* fill = ui ? ui->MinigameFillBar.Get() : nullptr) fill->FillAmount = Progress();
}

// Set _completed before calling this, because both the event name and the reward depend on it.
void MiniGame::EndMiniGame() {
    if (_ended) return;
    // Set before anything else runs, so a second call made from one of the steps below returns at
    // once.
    _ended = true;
    if (GameController* game = GameController::Instance()) game->OnMiniGameEnded();
    if (UIController* ui = UIController::Instance()) ui->QuitMiniGameScreen();
    ShowLockedParcels(true);
    IMiniGameObject* owner = LinkedObject();
    // The owner is released before it is rewarded, so OnMiniGameCompleted runs with the game no
    // longer marked as ongoing. A closed game gets this far too, but stops before the sound and
    // the reward.
    if (owner) owner->SetMiniGameOngoing(false);
    TrackMiniGameEnd();
    if (!_completed) return;
    GameController* game = GameController::Instance();
    auto save = game ? game->GetSave() : nullptr;
    if (save && save->SoundActive)
        if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("MiniGameSuccess", false, 1, 1);
    if (owner) owner->OnMiniGameCompleted();
}

void MiniGame::TrackMiniGameEnd() {
    TrackingManager::LogAppEvent(EventPrefix(WorldIndex()) + (_completed ? "Completed:" : "Closed:") + TrackingID);
}

void MiniGame::MakeAnimalsFlee() {
    const auto near = engine::Physics::OverlapSphere(transform()->Position(), 4.5f, engine::LayerMask::Of(WorldLayers::Animal));
    for (engine::Collider* c : near)
        if (AnimalController* animal = c->gameObject()->GetComponent<AnimalController>()) animal->Flee(false);
}

void MiniGame::HideObjectsInMiniGame() {
    const auto near = engine::Physics::OverlapSphere(
        transform()->Position(), 3.3f, engine::LayerMask::Of(WorldLayers::CropMove) | engine::LayerMask::Of(WorldLayers::GroundProp));
    // The list holds the props of one call. Call ShowObjectsInMiniGame before hiding again, or the
    // earlier props are forgotten while still inactive.
    _hiddenProps.clear();
    for (engine::Collider* c : near) {
        _hiddenProps.emplace_back(c);
        c->gameObject()->SetActive(false);
    }
}

void MiniGame::ShowObjectsInMiniGame() {
    // Props destroyed during the game come back as null and are skipped.
    for (const auto& prop : _hiddenProps)
        if (engine::Collider* c = prop.Get()) c->gameObject()->SetActive(true);
    _hiddenProps.clear();
}

void MiniGame::ListenToCloseButton() {
    UIController* ui = UIController::Instance();
    CustomButton* button = ui ? ui->CloseMiniGameButton.Get() : nullptr;
    if (!button) return;
    button->gameObject()->SetActive(true);
    engine::Ref<MiniGame> self(this);
    _closeSubscription = button->OnButtonClicked.Subscribe(this, [self] {
        // EndMiniGame is virtual, so the button also runs the derived game's clean-up.
        if (MiniGame* game = self.Get()) game->EndMiniGame();
    });
}

void MiniGame::StopListeningToCloseButton() {
    UIController* ui = UIController::Instance();
    CustomButton* button = ui ? ui->CloseMiniGameButton.Get() : nullptr;
    if (!button) return;
    button->gameObject()->SetActive(false);
    if (_closeSubscription) button->OnButtonClicked.Unsubscribe(_closeSubscription);
    // Zero stands for no subscription, so a repeated call does not unsubscribe twice.
    _closeSubscription = 0;
}
