#pragma once
// A short touch game that a farm object starts on itself. Its owner makes it from a template
// and starts it once; from then on the game runs the HUD's mini-game screen and the camera,
// ends itself (or through the close button), pays its owner only when the player finished it,
// and destroys its own object.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "minigames/IMiniGameObject.h"
#include "ui/TutoManager.h"

class MiniGame : public engine::Behaviour {
public:
    // Last part of the analytics event names.
    std::string TrackingID = "minigame";

    // The localized instruction shown on the mini-game screen.
    virtual std::string MiniGameSentence() const = 0;
    // The fill of the progress bar, 0..1.
    virtual float Progress() const = 0;
    // Every override calls this first.
    virtual void StartMiniGame(IMiniGameObject* owner, bool activeHUD);
    // The mini-game screen with the sentence.
    virtual void ActiveHUD();
    // Ends the game, finished or not. Every override calls this first, and does nothing more
    // when the game had already ended: a game ends once.
    virtual void EndMiniGame();

    // The owner that started the game, none once it is gone.
    IMiniGameObject* LinkedObject() const;
    bool Completed() const { return _completed; }
    bool HasStarted() const { return _started; }
    bool HasEnded() const { return _ended; }

    // A game made from its owner's template; none (and an error line) when it holds no game.
    static MiniGame* Instantiate(const engine::TemplateRef& prefab, const engine::GameObject& owner);
    // The screen's dots per inch, 96 where the system does not say (drags are measured in inches).
    static float ScreenDpi();
    // Analytics name: "MiniGame:" in the first world, "MiniGame<n>:" in world n.
    static std::string EventPrefix(int worldIndex);
    void TrackMiniGameEnd();
    // Every animal near the game runs off; props near it hide during the game.
    void MakeAnimalsFlee();
    void HideObjectsInMiniGame();
    void ShowObjectsInMiniGame();

protected:
    // The progress bar follows Progress.
    void Update() override;
    // The tutorial hand in the game's gesture, once the player has done nothing for a while.
    static void ManageTutoHand(float lastActionTime, TutoManager::TutoState gesture);
    // The shadows' reach follows the game's framing.
    void TweenShadowDistance(float to, float duration);
    // The close button's handler (the most derived EndMiniGame); removed at the end.
    void ListenToCloseButton();
    void StopListeningToCloseButton();

    bool _completed = false;

private:
    engine::Ref<engine::Behaviour> _owner;
    std::vector<engine::Ref<engine::Collider>> _hiddenProps;
    bool _started = false;
    bool _ended = false;
    std::uint64_t _closeSubscription = 0;
};
