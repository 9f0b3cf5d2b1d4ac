#pragma once
// A walking human that works fields: its animation state, the field tool in hand, the worn
// skin and what it is working at. The farmer and the workers derive it.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actors/EntityController.h"
#include "core/FarmerMode.h"
#include "engine/scene/Layers.h"
#include "world/CropData.h"

class Field;
class FishingSpot;
class IDetectable;
namespace engine {
class Collider;
}
class HumanSkin;
class SpecialPNJ;

class HumanController : public EntityController {
public:
    enum class AnimState : int {
        Idle = 0,
        WorkerIdle = 1,
        Seeding = 2,
        Watering = 3,
        Harvesting = 4,
        Tree = 5,
        Strong = 6,
        Fishing = 7,
        Biking = 8,
        Looking = 9
    };
    static const char* AnimStateName(AnimState state);
    // "No task" for _taskInt.
    static constexpr int NoTask = -5;

    // The tool in hand, a field state: -1 none, 0 seed bag, 1 watering can, 2 scythe.
    int FieldTool = 0;
    engine::Ref<HumanSkin> SkinInstance;
    // Where skins are put on.
    engine::Ref<engine::Transform> SkinRoot;
    // The field being worked; none between fields.
    engine::Ref<Field> CurrentField;
    engine::Ref<SpecialPNJ> CurrentPNJ;
    engine::Ref<FishingSpot> CurrentFishingSpot;
    // Frozen by an outside request (popups, travel, rain, ads).
    bool IsFreeze = false;
    bool LogStates = false;

    AnimState CurAnimState() const { return _curAnimState; }
    // A field is being worked with the tool of its state.
    bool IsWorking() const;
    void SetAnimState(AnimState state, bool force = false);
    // Plays the work motion of a field task (other values are only noted).
    void PlayAnimationForTask(int task, bool force = false, bool forceSetAnimState = false);
    // The tool bar's buttons hand a tool; -1 puts it away.
    void TakeTool(int state);
    virtual void ChangeSkin(const std::string& skinID);
    const FarmerMode& CurrentFarmerMode() const { return _currentFarmerMode; }
    int TaskInt() const { return _taskInt; }

protected:
    void Start() override;
    void OnDestroy() override;
    // The skin's effect switches and slash objects for the state table.
    void FadeWorkEffects();
    void ShowEveryTool(bool shown);

    // ---- touching, shared by the farmer and the workers ----
    // The nearest touchable in the collider's object or above it.
    static IDetectable* DetectableOf(engine::Collider* c);
    static engine::LayerMask Detection();
    static std::vector<engine::Collider*> Around(const engine::Vector3& at, float radius, engine::LayerMask mask);
    // The same into `out`, which keeps its room from one step to the next.
    static void Around(const engine::Vector3& at, float radius, engine::LayerMask mask,
                       std::vector<engine::Collider*>& out);
    // What the tool in hand reaches on "Detection": the seed bag's sphere ahead, the can's
    // capsule (its radius scaled) or the scythe's box ahead.
    std::vector<engine::Collider*> NormalToolArea(float canRadiusScale) const;
    void NormalToolArea(float canRadiusScale, std::vector<engine::Collider*>& out) const;
    // With the scythe: a ripe cell in reach plays the cut; 1 s after the last one the cut ends.
    bool CutRipeCell();
    // Touches each touchable of the area once; a crop cell only in the state of the tool in
    // hand. The work multiplier slows the walk over crop cells while working (with the scythe
    // only while it cuts).
    void WorkArea(const std::vector<engine::Collider*>& area, bool cutting);

    // Room for the queries and the touched of a step, kept from one step to the next.
    std::vector<engine::Collider*> _reach;
    std::vector<IDetectable*> _touched;

    AnimState _curAnimState = AnimState::Idle;
    std::shared_ptr<CropData> _prevCrop;
    int _taskInt = NoTask;
    float _lastHarvestTime = std::numeric_limits<float>::lowest();
    FarmerMode _currentFarmerMode;
};
