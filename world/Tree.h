#pragma once
// A fruit tree on its parcel. Its fruit regrows with the wall clock over its crop's production
// cycle, from the share left at its last check-in to full; the farmer harvests it in the
// tree-shaking game, where fruits fall one by one while the player rubs the screen, and the
// fallen fruits are collected when the game completes. A video can grow it full at once.
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/DateTime.h"
#include "minigames/IMiniGameObject.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class Drop;
class FieldSign;
class MiniGame;
class Parcel;
class TreeSave;

class Tree : public engine::Behaviour, public IDetectable, public IMiniGameObject {
public:
    // A fruit slot's rest pose.
    struct FruitSave {
        engine::Vector3 Pos;
        engine::Vector3 Rot;
        engine::Vector3 Scale;
    };
    static constexpr float TIME_BETWEEN_SHAKES_SOUNDS = 1;

    // ---- scene data ----
    float ShakeRandomness = 90;
    // The fruit.
    std::shared_ptr<CropData> Data;
    int UnlockOrder = 0;
    bool ResetFruitRotWhenDrop = false;
    bool RandomBounceDirection = false;
    // The pictures of its gold-action and shake buttons.
    std::shared_ptr<engine::Sprite> TreeSprite;
    std::shared_ptr<engine::Sprite> TreeEmptySprite;
    engine::Ref<engine::Transform> TreeRoot;
    engine::Ref<engine::Transform> SignRoot;
    // The fruit slots; each holds its visible fruit as first child.
    std::vector<engine::Ref<engine::GameObject>> Fruits;
    engine::Ref<::Parcel> Parcel;
    engine::TemplateRef MiniGame;

    // Its parcel was set up as unlocked (at load: fromInit).
    void Init(bool fromInit);
    // Clock-grown share of the slots, 0..1; writing it checks the tree in now.
    float FruitsRatio() const;
    void SetFruitsRatio(float ratio);
    int TheoricalNbFruits() const;
    int CurrentFruitNumber() const { return _fruitsActiveCount; }
    // Shown fruits over slots.
    float Fillratio() const;
    bool IsShakeable() const;
    void StartMiniGame();
    // One frame of the player's rubbing at `move` inches per second.
    void Shake(float move);
    void StopShake();
    bool IsShaking() const { return _isShaking; }
    // Collect-all: every shown fruit is taken without a pick-up and credited with the fallen
    // ones, before the emptied tree is saved; answers how many were shown (the caller shows them).
    int DropAllFruits();
    void GrowFruitAnimation();
    // The video's regrowth runs.
    bool IsInGrowingAnimation() const { return _isInGrowingAnimation; }
    void ResetCountDown();
    std::optional<engine::DateTime> GetETA() const;
    void Interact(engine::Ref<engine::GameObject> sender) override {}

    bool MiniGameOngoing() const override { return _miniGameOngoing; }
    void SetMiniGameOngoing(bool ongoing) override { _miniGameOngoing = ongoing; }
    void OnMiniGameCompleted() override;

    const std::vector<engine::Ref<Drop>>& DroppedFruits() const { return _droppedFruits; }
    float NextFruit() const { return _nextFruit; }
    engine::DateTime LastCheckinTime() const { return _lastCheckinTime; }
    float LastCheckinRatio() const { return _lastCheckinRatio; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    // Credits `fruits`, checks in with the fruits shown and saves, then shows the fallen ones.
    void CheckIn(int fruits);
    void ResetFruits();
    void UpdateFruits(bool instant);
    void DropLastFruit();
    void UpdateSave();
    std::shared_ptr<TreeSave> FindSave(bool create);
    void SetSignVisible(bool visible);
    float CycleSeconds() const;
    engine::GameObject* FruitOf(int slot) const;

    std::vector<FruitSave> _fruitSave;
    engine::DateTime _lastCheckinTime;  // local; the minimum: never checked in
    float _lastCheckinRatio = 0;
    int _fruitsActiveCount = 0;
    bool _initialized = false;
    bool _isInGrowingAnimation = false;
    bool _isShaking = false;
    float _nextFruit = 5;
    engine::Vector3 shakeDirection{1, 0, 0};
    float _timeBetweenShakesTimer = 0;
    std::vector<engine::Ref<Drop>> _droppedFruits;
    engine::Ref<FieldSign> _sign;
    bool _miniGameOngoing = false;
    engine::Ref<::MiniGame> _minigameInstance;
    std::shared_ptr<TreeSave> _treeCacheSave;
    std::weak_ptr<void> _saveOwner;
};
