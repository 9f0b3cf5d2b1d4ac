/*
 * Runs the shearing game around a cutter that does the actual work. Starting it swaps the real
 * sheep and farmer out of view, places the game where the sheep stood and initialises the cutter.
 * Each frame then reads the cutter's Progress, scales it against MinProgressToComplete and ends
 * the game once that share is passed. EndMiniGame undoes what the start changed, so anything newly
 * hidden at the start needs its counterpart there.
 */
#include "minigames/MiniGameSheep.h"

#include <string>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/TutoManager.h"
#include "ui/localization/LocalizationManager.h"

std::string MiniGameSheep::MiniGameSentence() const {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize("MiniGameSheepMsg") : std::string("MiniGameSheepMsg");
}

void MiniGameSheep::StartMiniGame(IMiniGameObject* owner, bool activeHUD) {
    MiniGame::StartMiniGame(owner, activeHUD);
    AnimalController* sheep = dynamic_cast<AnimalController*>(owner);
    _animal = engine::Ref<AnimalController>(sheep);
    GameController* game = GameController::Instance();
    if (sheep) sheep->gameObject()->SetActive(false);
    if (PlayerController* player = game ? game->Player.Get() : nullptr)
        if (engine::Transform* visual = player->VisualRoot.Get()) visual->gameObject()->SetActive(false);
    if (game) {
        // Read before pets are switched off, because EndMiniGame puts back this value rather than
        // simply showing them.
        _petsWereShown = game->SeePets();
        game->SetSeePets(false);
    }
    if (sheep) {
        const engine::Vector3 p = sheep->transform()->Position();
        sheep->transform()->SetPosition({p.x, 0, p.z});
        transform()->SetPosition({p.x, 0, p.z});
        transform()->SetRotation(sheep->transform()->Rotation());
    }
    // Set after the game has taken the sheep's rotation, so a light root hanging under it keeps
    // one world direction whichever way the sheep faces.
    if (engine::Transform* light = LightRoot.Get()) light->SetRotation(engine::Quaternion::Identity());
    TweenShadowDistance(5.0f, 1.5f);
    if (::SheepWoolCutter* cutter = SheepWoolCutter.Get()) cutter->Init();
    HideObjectsInMiniGame();
    MakeAnimalsFlee();
    BEEEE();
    ListenToCloseButton();
    _lastActionTime = std::numeric_limits<float>::lowest();
}

void MiniGameSheep::Update() {
    if (HasEnded()) return;
    const ::SheepWoolCutter* cutter = SheepWoolCutter.Get();
    const float cut = cutter ? cutter->Progress : 0;
    // Scaled so that the threshold reads as full: with 0.6, a cut of 0.3 gives 0.5. A threshold of
    // zero or less gives 1 instead of a division by zero.
    _progress = MinProgressToComplete > 0 ? engine::Mathf::Clamp01(cut / MinProgressToComplete) : 1;
    MiniGame::Update();
    // An exact comparison is enough, since an unchanged cut runs through the same arithmetic and
    // gives the same float.
    if (_progress != _previousProgress) {
        if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
        _lastActionTime = engine::Time::Now();
    }
    // _completed is set before the call because EndMiniGame picks its ending by it. The return
    // keeps the tutorial hand from being handled after the end.
    if (cut > MinProgressToComplete) {
        _completed = true;
        EndMiniGame();
        return;
    }
    ManageTuto();
    _previousProgress = _progress;
}

// Bleats, then books its own next call 5 to 10 seconds ahead, even when there is no sound manager.
// The chain runs until EndMiniGame kills the pending tween.
void MiniGameSheep::BEEEE() {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) {
        const AnimalController* sheep = _animal.Get();
        sound->PlayOnce("Sheep" + std::to_string(engine::Random::Range(0, 3)), false, 0.8f, 1, 1,
                        sheep ? std::string_view(sheep->AnimalScream) : std::string_view());
    }
    engine::Ref<MiniGameSheep> self(this);
    _bleatTween = engine::Tweens::DelayedCall(engine::Random::Range(5.0f, 10.0f), [self] {
                      if (MiniGameSheep* g = self.Get()) g->BEEEE();
                  }).SetLink(gameObject());
}

void MiniGameSheep::ManageTuto() { ManageTutoHand(_lastActionTime, TutoManager::TutoState::Infinity); }

void MiniGameSheep::EndMiniGame() {
    if (HasEnded()) return;
    MiniGame::EndMiniGame();
    if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
    AnimalController* sheep = _animal.Get();
    if (sheep) sheep->gameObject()->SetActive(true);
    // The cutter stops in both endings, so it cannot steer the camera once the game is over.
    if (::SheepWoolCutter* cutter = SheepWoolCutter.Get()) cutter->SetEnabled(false);
    if (Completed()) {
        // The jump's return to idle is the sheep's own delay, so it outlives this game.
        if (sheep) sheep->Celebrate(2);
    } else if (CameraRig* rig = CameraRig::Instance()) {
        // Only the unfinished ending levels the camera here, undoing the cutter's turning.
        if (engine::Transform* yaw = rig->YRotation.Get()) yaw->SetLocalRotation(engine::Quaternion::Identity());
        rig->SetXRotation(50, 0, engine::Ease::Linear, true);
    }
    if (::SheepWoolCutter* cutter = SheepWoolCutter.Get()) cutter->StopAudio();
    _bleatTween.Kill();
    GameController* game = GameController::Instance();
    if (game) game->SetSeePets(_petsWereShown);
    ShowObjectsInMiniGame();
    if (game) game->VisualResetPlayerAfterMinigame();
    StopListeningToCloseButton();
    // Destroyed last, as the steps above still use this object's fields.
    engine::Object::Destroy(gameObject());
}
