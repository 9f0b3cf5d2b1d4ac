/*
 * Turns rubbing on the screen into a shaken tree and a moving farmer. StartMiniGame stores the
 * tree, its fill at that moment and the player, and sends the player to the tree. Update holds
 * everything back until the player has joined it, then converts pointer speed into Tree::Shake and
 * an animation speed that rises and falls gradually. Progress is measured from the stored fill,
 * and the game ends when the tree is empty or gone.
 */
#include "minigames/MiniGameTree.h"

#include <algorithm>
#include <cmath>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/AudioClipPath.h"
#include "core/AudioMrg.h"
#include "core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/SlicedFilledImage.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Tree.h"

std::string MiniGameTree::MiniGameSentence() const {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize("MiniGameTreeMsg") : std::string("MiniGameTreeMsg");
}

float MiniGameTree::Progress() const {
    const Tree* tree = _tree.Get();
    if (!tree) return 0;
    // A tree that started empty reads as done rather than dividing by nothing.
    if (_initialRatio <= 0) return 1;
    // Measures the emptied share against the starting fill. A tree that began at 0.8 and is now at
    // 0.4 gives InverseLerp(0.2, 1, 0.6), which is 0.5.
    return engine::Mathf::InverseLerp(1 - _initialRatio, 1, 1 - tree->Fillratio());
}

void MiniGameTree::StartMiniGame(IMiniGameObject* owner, bool activeHUD) {
    MiniGame::StartMiniGame(owner, activeHUD);
    UIController* ui = UIController::Instance();
    if (engine::SlicedFilledImage* fill = ui ? ui->MinigameFillBar.Get() : nullptr) fill->FillAmount = 0;
    Tree* tree = dynamic_cast<Tree*>(owner);
    _tree = engine::Ref<Tree>(tree);
    _initialRatio = tree ? tree->Fillratio() : 0;
    TweenShadowDistance(25.0f, 1.5f);
    GameController* game = GameController::Instance();
    if (CameraRig* rig = CameraRig::Instance(); rig && tree && game) {
        rig->Target = engine::Ref<engine::Transform>(tree->transform());
        rig->SetCameraPreset(game->MiniGameTreePreset, 1, engine::Ease::OutQuad, true);
    }
    _player = game ? game->Player : engine::Ref<PlayerController>();
    if (PlayerController* player = _player.Get(); player && tree) player->StartShakingTree(tree->transform()->Position());
    _lastActionTime = std::numeric_limits<float>::lowest();
}

void MiniGameTree::Update() {
    if (HasEnded()) return;
    PlayerController* player = _player.Get();
    // Nothing is measured while the farmer is still on the way. Without a player there is no one
    // to wait for and the game runs at once.
    if (player && !player->JoinedTree) return;
    MiniGame::Update();
    const float dt = engine::Time::DeltaTime();
    const float dpi = ScreenDpi();
    Tree* tree = _tree.Get();
    _down = engine::Input::GetMouseButton(0);
    // Pointer speed divided by the screen's dpi, so the same finger movement counts alike on dense
    // and coarse screens: 40 pixels in 0.02 s at 400 dpi gives 5. It stays 0 while nothing is
    // pressed.
    float move = 0;
    if (_down) {
        const engine::Vector3 p = engine::Input::MousePosition();
        const engine::Vector2 pointer(p.x, p.y);
        // A frame without time (the game paused under a dialog) measures nothing.
        if (dt > 0) move = (pointer - _previousPointer).Magnitude() / dt / dpi;
        _previousPointer = pointer;
    }
    // The finite check drops the infinite speed that a dpi of zero would give.
    if (move >= 0.001f && std::isfinite(move)) {
        _animationSpeed += 3 * dt;
        if (tree) tree->Shake(move);
    } else {
        // At 3 per second, a full-speed shake needs about 0.3 s of rest to fall to 0.1, where the
        // tree is told to stop. Short pauses in the rubbing therefore don't interrupt it.
        _animationSpeed -= 3 * dt;
        if (_animationSpeed <= 0.1f && tree) tree->StopShake();
    }
    _animationSpeed = engine::Mathf::Clamp01(_animationSpeed);
    if (engine::Animator* a = player ? player->Animator.Get() : nullptr) a->Speed = _animationSpeed;
    // Testing against exact zero works because the clamp above turns any negative speed into 0.
    if (_animationSpeed != 0)
        if (AudioMrg* audio = AudioMrg::instance; audio && !audio->IsPlaying(AudioClipPath::tree))
            audio->PlaySound(AudioClipPath::tree, false);
    if (!tree || tree->Fillratio() <= 0) {
        EndMiniGame();
        return;
    }
    ManageTuto();
}

void MiniGameTree::ManageTuto() { ManageTutoHand(_lastActionTime, TutoManager::TutoState::Horizontal); }

void MiniGameTree::HideTuto() {
    if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
    _lastActionTime = engine::Time::Now();
}

void MiniGameTree::EndMiniGame() {
    if (HasEnded()) return;
    // Set on every path through here, so this game has no unfinished ending.
    _completed = true;
    MiniGame::EndMiniGame();
    PlayerController* player = _player.Get();
    // Update leaves the animator anywhere from 0 to 1, and at 0 the farmer would stay frozen after
    // the game.
    if (engine::Animator* a = player ? player->Animator.Get() : nullptr) a->Speed = 1;
    if (player) player->StopShaking();
    if (Tree* tree = _tree.Get()) tree->StopShake();
    engine::Object::Destroy(gameObject());
}
