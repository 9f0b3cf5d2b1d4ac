#pragma once
// A fishing place on a bridge parcel between two stretches of water. The game controller puts
// the one school of fish at the usable spot nearest the farmer; a spot with a school is ready,
// the farmer near it is offered the fishing button, and the fishing game starts under it. When
// the game ends, the spot pays the catch out as drops flying to the farmer.
#include <memory>
#include <vector>

#include "core/CropInventory.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "world/CropData.h"
#include "minigames/IMiniGameObject.h"
#include "world/IDetectable.h"

class MiniGame;
class Parcel;
class PlayerController;

class FishingSpot : public engine::Behaviour, public IDetectable, public IMiniGameObject {
public:
    // Where a school may appear: none, right (side 0), left (side 1), or a random one of both.
    enum class SpotSide : int { None = -1, Right = 0, Left = 1, Both = 2 };

    std::shared_ptr<engine::Sprite> FishingPicto;
    engine::TemplateRef MiniGame;
    SpotSide SpotSides = SpotSide::None;
    // One child per fish, each with its surface look (child 0) and its dived look (child 1).
    engine::TemplateRef FishSchoolPrefab;
    // The two sides, right then left, and where the farmer stands to fish at each.
    std::vector<engine::Ref<engine::Transform>> Spots;
    std::vector<engine::Ref<engine::Transform>> PlayerSpots;

    // A school waits at the spot.
    bool IsReady() const { return _isReady; }
    // Turned away from the z axis: the bridge runs along x.
    bool Horizontal() const;
    engine::GameObject* School() const { return _school.Get(); }
    // Both parcels 3.5 units either side of the spot exist and are open.
    bool BothEndsUnlocked();
    Parcel* End1() const { return _p1.Get(); }
    Parcel* End2() const { return _p2.Get(); }

    void SpawnSchool();
    void DespawnSchool();
    // The fishing button of the tool bar. The fishing game runs on the mini-game base.
    void StartMiniGame();
    void Interact(engine::Ref<engine::GameObject>) override {}
    bool MiniGameOngoing() const override { return _miniGameOngoing; }
    void SetMiniGameOngoing(bool on) override { _miniGameOngoing = on; }
    void OnMiniGameCompleted() override;

    // One unit of a catch: the drops that show it and when they come out.
    struct LootUnit {
        std::shared_ptr<CropData> crop;
        int drops = 1;
        bool bonus = false;
        float delay = 0;
    };
    // The catch goes into the inventory at once (a unit is worth its crop's drop amount), so a
    // game that ends is never lost to what follows; answers the drops that show it, 0.5 s before
    // each crop and 0.2 s between its units, every unit past each multiplier's first a bonus.
    std::vector<LootUnit> CreditLoot(const CropInventory& fishCatch, bool hasBonusDrops);
    // The drops of a credited catch flying to the farmer.
    void ShowLoot(const std::vector<LootUnit>& units);
    void SpawnLoot(const CropInventory& fishCatch, bool hasBonusDrops);
    // After `delay`, `count` drops of the crop bounce out of fromTransform (the spot without one)
    // and fly to the inventory, which already holds them.
    void DropLoot(float delay, const std::shared_ptr<CropData>& loot, engine::Transform* fromTransform, int count,
                  bool bonusDrop);
    void TestSpawnFish();
    PlayerController* Player() const;
    ::MiniGame* MiniGameInstance() const { return _miniGameInstance.Get(); }

private:
    void Awake() override;
    void OnDisable() override;

    bool _isReady = false;
    engine::Ref<::MiniGame> _miniGameInstance;
    bool _miniGameOngoing = false;
    engine::Ref<engine::GameObject> _school;
    engine::Ref<Parcel> _p1;
    engine::Ref<Parcel> _p2;
};
