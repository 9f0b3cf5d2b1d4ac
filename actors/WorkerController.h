#pragma once
// An automatic farm hand of a barn. It walks the parcel path to the master field of its fields,
// works the cells in the field's state, gathers the harvest in its purse, carries a full purse
// along the path back to the barn, unloads it there with a burst of flying crops and starts
// over. When the barn holds its capacity of the worker's crop it waits at the field until the
// barn calls it back. Its stick points at the next point it walks to; the worker object is
// turned half a turn about the vertical, so the stick rule walks it straight at its target.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actors/HumanController.h"
#include "world/CropData.h"

class Barn;
class Parcel;

class WorkerController : public HumanController {
public:
    enum class StateMachine : int { None = 0, Idle = 1, JoiningField = 2, Cultivating = 3, JoiningBarn = 4, WaitingForInput = 5 };

    StateMachine State = StateMachine::None;
    // The fields this worker serves; the first one's crop is the worker's crop.
    std::vector<engine::Ref<Field>> Fields;
    // The upgrade level, set by the barn.
    int Level = 0;
    // Where harvest drops fly to.
    engine::Ref<engine::Transform> CollectRoot;
    // The run's playback speed at the slowest and the fastest walking speed.
    float MinRunningAnimSpeed = 1;
    float MaxRunningAnimSpeed = 1;

    // Once only: serves the barn in that skin, from its spawn point.
    void Init(Barn& barn, const std::string& skinID);
    Barn* AssociatedBarn() const;
    // None while it serves no field.
    std::shared_ptr<CropData> Crop() const;
    // Units per minute at its level, between the game controller's slowest and fastest fill.
    float GetFillPerMinute() const;
    bool HasMasterField();
    // The first master field of its fields' patches; with refresh looked up afresh.
    Field* GetMasterField(bool refresh);
    // A master field exists and a path leads to it from the barn's parcel.
    bool CanReachMasterField(Barn& barn);
    // Harvest it produced; a full purse sends it to the barn.
    void IncreasePurseQuantity(int amount);
    // A harvest drop reached the worker: the bag grows.
    void OnDropAddedToPurse();
    // The barn handed its stock to the player: back to work.
    void ContinueWorking();
    void SetSpeed(float newSpeed) { BaseSpeed = newSpeed; }
    // The shared bubble points at this worker; setting it shows "MyBarnIsFull" or hides it.
    bool IsShowingBubble() const;
    void SetShowingBubble(bool showing);
    float GetRunningSpeed() const override;
    engine::Vector2 UpdateJoystick() override;
    void ChangeSkin(const std::string& skinID) override;

    int Purse() const { return _purse; }
    int PurseCapacity() const { return _purseCapacity; }
    bool IsInitialized() const { return _hasBeenInitialized; }
    bool IsBarnFull() const { return _isBarnFull; }
    bool IsTransfering() const { return _transfering; }
    const std::vector<engine::Vector3>& Path() const { return _path; }
    const std::optional<engine::Vector3>& TargetPos() const { return _targetPos; }
    const engine::Vector3& BasePos() const { return _basePos; }

    // Off screen or during a mini-game the unload is instant, without flying crops.
    void TransferToBarn(bool instant);
    void StopWorking();
    void ResetWorker(bool keepState);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Collider*> _area;  // what the tool in hand reaches this step
    void AntiStuck(float dt);
    void JoinField();
    void WalkPath();
    void OnObjectiveReached(StateMachine state);
    void JoinFarthestFieldCell();
    void Cultivate(float dt);
    void FindPathToBarn();
    void SpawnDrop();
    void UpdateGrainBagSize(bool instant, float duration);
    void TouchAround();
    void SenseField();
    // The worker's visual or, without one, the worker.
    engine::Transform* Visual() const;
    Parcel* ParcelUnder() const;
    // Moves the first scythe object under a skin point, shown or hidden.
    void HoldScythe(engine::Transform* point, bool shown);

    engine::Ref<Barn> _associatedBarn;
    std::optional<engine::Vector3> _targetPos;
    std::optional<engine::Vector3> _nextTargetPos;
    engine::Vector3 _basePos;
    std::vector<engine::Vector3> _path;
    int _purse = 0;
    int _purseCapacity = 50;
    engine::LayerMask _blockingLayerMask = engine::LayerMask::Nothing();
    engine::Ref<Field> _connectedMasterField;
    bool _hasBeenInitialized = false;
    float _cultivatingTimeOut = 8;
    int _checkCount = 0;
    float _antiStuckTimeOutTimer = 3;
    engine::Vector3 _lastStuckCheckPos;
    float _deltaMove = 0;
    bool _isBarnFull = false;
    bool _transfering = false;
};

// Keeps a worker object referenced in the scene.
class WorkerPrison : public engine::Behaviour {
public:
    engine::Ref<WorkerController> Worker;
};
