#pragma once
// The sheep's game: the player shears the fleece by rubbing it while the camera circles the
// sheep. Finished once more than MinProgressToComplete of the fleece is cut; the close button
// ends it unfinished.
#include <limits>

#include "engine/tween/Tween.h"
#include "minigames/MiniGame.h"
#include "minigames/SheepWoolCutter.h"

class AnimalController;

class MiniGameSheep : public MiniGame {
public:
    engine::Ref<::SheepWoolCutter> SheepWoolCutter;
    engine::Ref<engine::Transform> LightRoot;
    float MinProgressToComplete = 0.6f;

    std::string MiniGameSentence() const override;
    float Progress() const override { return _progress; }
    void StartMiniGame(IMiniGameObject* owner, bool activeHUD) override;
    void EndMiniGame() override;
    void BEEEE();
    void ManageTuto();

protected:
    void Update() override;

private:
    engine::Ref<AnimalController> _animal;
    float _progress = 0;
    bool _petsWereShown = true;
    engine::Tween _bleatTween;
    float _previousProgress = 0;
    float _lastActionTime = std::numeric_limits<float>::lowest();
};
