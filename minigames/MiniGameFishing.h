#pragma once
// The fishing spot's game. The camera swings behind the farmer while the screen flashes white
// and the view goes under water, where a school of six fish swims. The farmer casts; the hook
// sinks and the nearest fish bites; the player hauls it out by tapping and flicking to keep the
// line taut while the fish fights back. After each catch a video buys another cast, or the game
// closes; the catch is the player's as the game ends, and flies out as drops from the farmer.
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CropInventory.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "minigames/FishingSpot.h"
#include "minigames/MiniGame.h"

namespace engine {
class AudioSource;
}
class Fish;
class PlayerController;

class MiniGameFishing : public MiniGame {
public:
    static constexpr float SCHOOL_DEPTH = 2.5f;
    // Template index of each fish spawned; the adaptive tuning may put more rare fish in.
    static inline std::vector<int> FishIndex{2, 2, 2, 1, 1, 0};

    // ---- scene data ----
    std::vector<engine::TemplateRef> FishPrefabs;  // by kind; 0 is the rare fish
    engine::TemplateRef HookPrefab;
    engine::Ref<engine::GameObject> SceneRoot;
    engine::Ref<engine::GameObject> SuperBubbleBurst;
    engine::Ref<engine::GameObject> HookVisual;
    engine::Ref<engine::GameObject> WormVisual;
    engine::Ref<engine::ParticleSystem> WaterWaves;
    engine::Ref<engine::ParticleSystem> HookSplash;
    engine::Ref<engine::ParticleSystem> FishSplash;
    engine::Ref<engine::LineRenderer> FishingLineRenderer;
    float WaterLevel = 0;
    float ThrowingDuration = 4;       // the hook's flight, and its sinking
    float ReleaseTensionSpeed = 0.01f;  // from the pull to the line's tension
    // Chance that a rare fish may bite, by the number of fish caught so far.
    std::vector<float> BigFishChanceToLoot{0, 0.25f, 0.3f, 0.5f, 0.75f, 1};
    float LineTension = 0;
    float Duel = 0;  // the player's pull, -1..0.3
    float Stamina = 0.2f;  // chance that the fish answers a pull
    float DuelPlayerAddValue = 0.25f;
    float DuelLoseValue = 0.5f;

    // ---- run time ----
    float Tension = 0;  // how taut the drawn line is

    std::string MiniGameSentence() const override;
    float Progress() const override { return _progress; }
    void StartMiniGame(IMiniGameObject* owner, bool activeHUD) override;
    void EndMiniGame() override;

    PlayerController* Player() const;
    // The side that holds the school.
    engine::Transform* CurrentSpot() const;
    bool IsGameOnRight() const;
    void PlacePlayer(float rotY);
    void SpawnFishes();
    void ThrowBait();
    void CallFish();
    void HaulUp();
    void OnFishHauledUp();
    void TryToProposeNewThrow();
    void ProposeNewThrow();
    void Reset();
    void RefreshThrowingLine(float tension);
    void RefreshFishingLine();
    static bool LinePlaneIntersection(engine::Vector3& point, const engine::Vector3& linePoint,
                                      const engine::Vector3& lineDirection, const engine::Vector3& planeNormal,
                                      const engine::Vector3& planePoint);
    // The fish that bites: the nearest one whose kind lets it (a rare fish only when its draw is
    // within the chance for the fish caught so far); when every fish left is rare and fails its
    // draw, the nearest fish bites all the same. -1 for an empty school.
    static int PickFish(const std::vector<Fish*>& fishes, const engine::Vector3& hook, int caught,
                        const std::vector<float>& chances);

    // ---- what tests and the interface read ----
    bool IsReady() const { return _ready; }
    bool IsThrowing() const { return _throwing; }
    bool IsReadyToFish() const { return _readyToFish; }
    Fish* HookedFish() const { return _hookedFish.Get(); }
    const std::vector<engine::Ref<Fish>>& Fishes() const { return _fishes; }
    const CropInventory& Catch() const { return _catch; }
    int Tries() const { return _tries; }
    const engine::Bounds& FishBox() const { return _fishBox; }
    FishingSpot* Spot() const { return _spot.Get(); }

protected:
    void Update() override;

private:
    void DuelStep();
    void LookUnderWater(bool under);

    float _progress = 0;
    engine::Ref<FishingSpot> _spot;
    bool _throwing = false;
    bool _ready = false;
    bool _readyToFish = false;
    engine::Ref<Fish> _hookedFish;
    std::vector<engine::Ref<Fish>> _fishes;
    CropInventory _catch;
    engine::Ref<engine::GameObject> _hook;
    engine::Bounds _fishBox;
    int _tries = 0;
    mutable engine::Ref<PlayerController> _player;
    mutable engine::Ref<engine::Transform> _currentSpot;
    engine::Ref<engine::AudioSource> _reel;
    engine::Vector3 _hookStart;
    engine::Ref<engine::GameObject> _fishInHand;
    float _lastActionTime = 0;
    engine::Vector2 _previousPointer;
    engine::Vector2 _previousSpeed;
    std::optional<engine::Color> _waterTint;
    bool _waterWasTransparent = false;
};
