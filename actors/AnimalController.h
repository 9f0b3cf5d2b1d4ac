#pragma once
// A farm animal on its parcel: it wanders in short paths, runs from a moving human that
// touches it, and yields its product once per production cycle of the crop. The player
// catches a fleeing animal whose product is ready: one with a mini-game starts it (milking,
// shearing), one without drops its product at once. The same component is the passing-by
// bonus animal, which carries coins instead of a product.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/math/Vector3.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Tween.h"
#include "minigames/IMiniGameObject.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class AnimalSave;
class FieldSign;
class HumanController;

class AnimalController : public engine::Behaviour, public IDetectable, public IMiniGameObject {
public:
    enum class StateMachine { None = 0, Idle = 1, Walking = 2, Fleeing = 3, Celebrating = 4, MunchPeck = 5 };
    static constexpr float FLEE_TIME = 3;

    // ---- scene data ----
    engine::Ref<engine::Animator> Animator;
    float DecisionTime = 4;
    // Compared with the squared flat distance to the player.
    float DetectionRadius = 3;
    bool IsStatic = false;
    float SearchRadius = 4;
    float StepsLength = 1;
    float ViewAngle = 45;
    float Speed = 2;
    engine::TemplateRef MiniGame;
    engine::TemplateRef CoinDrop;
    bool IsPassingByAnimal = false;
    // The product; none for passing-by animals.
    std::shared_ptr<CropData> Loot;
    int UnlockOrder = 0;
    HugeNumber CashBonus;
    engine::TemplateRef SignPrefab;
    std::string RVTrackingID = "Pig";
    // The name its cries are rate-limited under; empty for a silent animal.
    std::string AnimalScream;
    float EntityRadius = 0.75f;

    // ---- run time ----
    StateMachine State = StateMachine::None;
    engine::DateTime LastCollected;  // local

    // Its parcel was set up as unlocked (at load: fromInit).
    virtual void Init(bool fromInit);
    bool ReadyToCollect() const;
    std::optional<engine::DateTime> GetETA() const;
    bool HasMiniGame() const { return MiniGame.IsSet(); }
    void Interact(engine::Ref<engine::GameObject> sender) override;
    virtual void Flee(bool fromHuman);
    void StopFleeing();
    void SwitchRB(bool toKinematic);
    void StartMiniGame();
    // Plays its jump, then goes back to idle after `duration` (tied to the animal).
    void Celebrate(float duration);
    // The product falls toward the farmer after `delay`: it is credited, the collection stamped
    // and saved in that step, and only then shown, so a game killed at any moment either keeps
    // the product for next time or holds it in the inventory.
    void DropLoot(float delay, engine::Transform* fromTransform = nullptr, bool forceMax = false);
    void Scream();
    void CheckOutOfBound();
    std::shared_ptr<AnimalSave> SpecificSaveThisAnimalSave();
    void UpdateSave();
    void SetSignIsVisible(bool visible);
    bool SignIsVisible() const { return _signIsVisible; }
    static int PassingByAnimalCount() { return _passingbyAnimals; }
    void DestroyPassingBy();
    const std::vector<engine::Vector3>& PathPoints() const { return _points; }

    bool MiniGameOngoing() const override { return _miniGameOngoing; }
    void SetMiniGameOngoing(bool ongoing) override { _miniGameOngoing = ongoing; }
    void OnMiniGameCompleted() override;

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void FindPath();
    void CollectAdUX();

private:
    void Catch();
    bool FreeAt(const engine::Vector3& point, float radius, engine::LayerMask mask) const;
    void OnPathEnd();
    void SpawnLoot(const engine::Vector3& from, bool forceMax);
    void SpawnCoins(const HugeNumber& bonus);

    engine::Ref<engine::Rigidbody> _rb;
    float _decisionTimer = 0;
    engine::LayerMask _layerMask;
    bool _canBeDestroyed = false;
    engine::Ref<FieldSign> _sign;
    bool _signIsVisible = false;
    engine::Vector3 _spawnPosition;
    float _fleeTimer = FLEE_TIME;
    engine::Ref<engine::Renderer> _renderer;
    static inline int _passingbyAnimals = 0;
    bool _preventFleeing = false;
    bool _isRegistered = false;
    static inline bool _collectingPassingBy = false;
    std::shared_ptr<AnimalSave> _thisAnimalSave;
    std::weak_ptr<void> _saveOwner;
    bool _miniGameOngoing = false;
    std::vector<engine::Vector3> _points;
    engine::Tween _roamingTween;
    int _lastFrameWaypointIdxChanged = -2147483647 - 1;
    int _waypointOffset = 0;
    engine::Vector3 _lastStepDir;
    engine::Ref<HumanController> _foe;
};
