/*
 * Runs the flight between worlds as a chain of callbacks. Travel hides the farmer and the game
 * screen, hangs the camera rig on the plane and starts the animation. The animation's events, or a
 * tap on the skip button, lead to OnTravelComplete, which fades in the travel image one frame
 * later. When that fade is done, Arrive undoes the setup, changes the world and fades the image
 * out.
 */
#include "actors/Hydravion.h"

#include <algorithm>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/MiniMapController.h"
#include "ui/Rotator.h"
#include "ui/UIController.h"
#include "ui/WorldSelectorPicto.h"
#include "world/ToolBox.h"
#include "world/WorldController.h"

namespace {
PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

void ShowVisual(PlayerController* player, bool shown) {
    if (!player) return;
    if (engine::Transform* visual = player->VisualRoot.Get()) visual->gameObject()->SetActive(shown);
}

void ShowGameScreen(bool shown) {
    if (UIController* ui = UIController::Instance())
        if (engine::GameObject* screen = ui->GameScreen.Get()) screen->SetActive(shown);
}

}  // namespace

void Hydravion::Start() {
    if (Rotator* helix = Helix.Get()) helix->Speed = HelixSpeedIdle;
    for (const auto& fx : TravelFXs)
        if (engine::ParticleSystem* p = fx.Get()) p->Stop();
}

void Hydravion::Interact(engine::Ref<engine::GameObject>) {
    _isInteracting = true;
    // Each touch moves the deadline to half a second from now: after a last touch at 10.0, Update
    // ends the interaction in the first frame later than 10.5.
    _lastTimeInteraction = engine::Time::Now() + 0.5f;
}

void Hydravion::Update() {
    if (_isInteracting && engine::Time::Now() > _lastTimeInteraction) {
        // Clearing the flag first makes HideTools run once per ended contact, not in every later
        // frame.
        _isInteracting = false;
        if (ToolBox* tools = ToolBox::Instance()) tools->HideTools();
    }
}

// Matches the event by its exact function name; an event with another name is ignored.
void Hydravion::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "EnableSkipButton") EnableSkipButton();
    else if (e.functionName == "OnTravelComplete") OnTravelComplete();
}

void Hydravion::Travel() {
    if (_travelling) return;
    _travelling = true;
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->StartPlane();
    ShowGameScreen(false);
    if (CameraRig* rig = CameraRig::Instance()) {
        rig->Target.Reset();
        if (engine::Transform* root = CameraRoot.Get()) {
            // The rig becomes a child of the plane's root, so the two tweens to local zero bring
            // it onto that root within 0.8 seconds even while the root itself moves.
            rig->transform()->SetParent(root, true);
            engine::TransformTweens::LocalMove(rig->transform(), engine::Vector3::Zero(), 0.8f);
            engine::TransformTweens::LocalRotate(rig->transform(), engine::Vector3::Zero(), 0.8f);
        }
    }
    if (PlayerController* player = Player()) {
        player->SaveBikeState();
        player->FreezePlayer(false);
        ShowVisual(player, false);
    }
    // The pets would hide for the flight; none follow the farmer yet.
    if (auto save = GameController::GameSave()) saveSeePets = save->SeePets;
    if (engine::Animator* plane = Plane.Get()) {
        plane->Rebind();
        plane->Play("Travel", 0, 0);
    }
    if (Rotator* helix = Helix.Get()) helix->Speed = HelixSpeedTraveling;
    for (const auto& fx : TravelFXs)
        if (engine::ParticleSystem* p = fx.Get()) p->Play();
}

void Hydravion::EnableSkipButton() {
    UIController* ui = UIController::Instance();
    engine::Button* skip = ui ? ui->TapToSkipButton.Get() : nullptr;
    if (!skip) return;
    skip->gameObject()->SetActive(true);
    // The listener keeps a Ref and looks it up at the tap, so it does nothing if the plane is gone
    // by then.
    engine::Ref<Hydravion> self(this);
    skip->OnClick.AddListener([self] {
        if (Hydravion* plane = self.Get()) plane->OnTravelComplete();
    });
}

void Hydravion::OnTravelComplete() {
    // The skip button and the end of the animation both land here: one world change a flight.
    if (!_travelling) return;
    _travelling = false;
    WorldSelectorPicto::OnWorldSelectorPictoClick.Raise();
    engine::Ref<Hydravion> self(this);
    DeferredCalls::InvokeNextFrame(this, [self] {
        // Arrive is the callback of the fade from 0 to 1, so the world changes behind the full
        // travel image.
        MiniMapController::FadeTravelImage(0, 1, 0.4f, [self] {
            if (Hydravion* plane = self.Get()) plane->Arrive();
        });
    });
}

void Hydravion::Arrive() {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->StopPlane();
    ShowGameScreen(true);
    // Takes the rig off the plane again, so the camera no longer hangs under it when ChangeWorld
    // runs.
    if (CameraRig* rig = CameraRig::Instance()) rig->transform()->SetParent(nullptr, true);
    if (GameController* game = GameController::Instance()) game->TweenCameraWhenLoaded = true;
    if (engine::Animator* plane = Plane.Get()) plane->Rebind();
    if (WorldController* worlds = WorldController::Instance()) {
        const int last = static_cast<int>(worlds->WorldDescs.size()) - 1;
        // The index stops at the last world: with three worlds, a flight from 1 leads to 2, and a
        // flight from 2 stays at 2.
        worlds->ChangeWorld(std::min(worlds->CurrentWorldIndex + 1, last));
    }
    if (Rotator* helix = Helix.Get()) helix->Speed = HelixSpeedIdle;
    if (PlayerController* player = Player()) {
        player->UnFreeze();
        player->SetBikeState(false);
        ShowVisual(player, true);
    }
    if (UIController* ui = UIController::Instance())
        if (engine::Button* skip = ui->TapToSkipButton.Get()) {
            skip->gameObject()->SetActive(false);
            // EnableSkipButton adds a listener on every flight; without this removal one tap on a
            // later flight would run several of them.
            skip->OnClick.RemoveAllListeners();
        }
    MiniMapController::FadeTravelImage(1, 0, 0.4f);
}

