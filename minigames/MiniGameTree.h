#pragma once
// The fruit tree's game: the farmer walks up to the tree and shakes it while the player rubs
// the screen; the faster the finger, the sooner the fruits fall. It ends, completed, with the
// last fruit; it has no close button.
#include <limits>

#include "engine/math/Vector2.h"
#include "minigames/MiniGame.h"

class PlayerController;
class Tree;

class MiniGameTree : public MiniGame {
public:
    std::string MiniGameSentence() const override;
    float Progress() const override;
    void StartMiniGame(IMiniGameObject* owner, bool activeHUD) override;
    void EndMiniGame() override;
    void ManageTuto();
    // A fruit fell: the hand hides and waits again.
    void HideTuto();

    float AnimationSpeed() const { return _animationSpeed; }

protected:
    void Update() override;

private:
    float _initialRatio = 1;
    engine::Ref<PlayerController> _player;
    engine::Ref<::Tree> _tree;
    bool _down = false;
    float _animationSpeed = 0;
    engine::Vector2 _previousPointer;
    float _lastActionTime = std::numeric_limits<float>::lowest();
};
