/*
 * Runs a barn's worker as a state machine stepped by Update. Idle looks for a path to the master
 * field, JoiningField walks it, Cultivating goes from cell to cell, and a full purse switches to
 * JoiningBarn, whose unloading ends in Idle again. A barn found full on arrival at the field parks
 * the worker in WaitingForInput until ContinueWorking. _path holds the stops still to walk and
 * _targetPos the point steered for, which UpdateJoystick turns into a direction. Init has to come
 * first, since Update does nothing before it.
 */
#include "actors/WorkerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/HumanSkin.h"
#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "core/DeferredCalls.h"
#include "core/GameController.h"
#include "core/PlayerSoundController.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "monetisation/AnalyticsManager.h"
#include "ui/BarnHUD.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Barn.h"
#include "world/Drop.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

using engine::Vector3;

namespace {
// Tools are numbered by the field state they serve, so a state cast to int can be compared with
// FieldTool; -1 is no tool.
constexpr int kScythe = static_cast<int>(Field::State::Harvest);
constexpr float kReachedSqr = 1;
constexpr float kCultivatingTimeOut = 8;
constexpr float kAntiStuckPeriod = 3;

MerchandBubble* Bubble() {
    UIController* ui = UIController::Instance();
    return ui ? ui->Bubble.Get() : nullptr;
}

// Height counts too: (0, 0, 0) to (1, 2, 2) answers 9. Limits compared with it must be squared;
// the 40 used in Update is about 6.3 units.
float SqrFlat(const Vector3& a, const Vector3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

Vector3 InDisc(float radius) {
    const engine::Vector2 r = engine::Random::InsideUnitCircle();
    return Vector3(r.x * radius, 0, r.y * radius);
}
}  // namespace

// ---- set-up ----

void WorkerController::Start() {
    const GameController* game = GameController::Instance();
    if (game && game->HideWorkers) {
        gameObject()->SetActive(false);
        return;
    }
    HumanController::Start();
    _basePos = transform()->Position();
    _antiStuckTimeOutTimer = kAntiStuckPeriod;
    _cultivatingTimeOut = kCultivatingTimeOut;
    _blockingLayerMask = engine::LayerMask::GetMask({"Bound"});
}

// Works once; later calls change nothing. The barn is set before ChangeSkin, which stores the skin
// with it, and the reset comes last because it shows and sizes the bag of the skin just made.
void WorkerController::Init(Barn& barn, const std::string& skinID) {
    if (_hasBeenInitialized) return;
    _hasBeenInitialized = true;
    _associatedBarn = &barn;
    ChangeSkin(skinID);
    ResetWorker(false);
}

void WorkerController::OnEnable() {
    if (!_hasBeenInitialized) return;
    ResetWorker(true);
    if (_isBarnFull) SetAnimState(AnimState::WorkerIdle, true);
}

void WorkerController::OnDisable() {
    // The rest after an unload is a call bound to the worker and dropped with its object (its
    // section fell asleep): it ends now, or the worker would never unload again.
    if (_transfering) {
        _transfering = false;
        State = StateMachine::Idle;
    }
    // Closes the bubble only when it points at this worker, since another may be using it.
    if (IsShowingBubble())
        if (MerchandBubble* bubble = Bubble()) bubble->Desactive();
}

Barn* WorkerController::AssociatedBarn() const { return _associatedBarn.Get(); }

// The first field alone decides the crop; null when there is none or it is gone.
std::shared_ptr<CropData> WorkerController::Crop() const {
    const Field* field = Fields.empty() ? nullptr : Fields.front().Get();
    return field ? field->Crop : nullptr;
}

// Level places the speed between the game's two bounds: level 3 of 6 gives t = 0.5, halfway. With
// no upgrades defined t is 1, the upper bound, which also avoids a division by zero.
float WorkerController::GetFillPerMinute() const {
    const GameController* game = GameController::Instance();
    if (!game) return 0;
    const float levels = static_cast<float>(game->WorkersNbUpgrades);
    const float t = levels > 0 ? static_cast<float>(Level) / levels : 1.0f;
    return engine::Mathf::Lerp(game->WorkerFillSpeedMin, game->WorkerFillSpeedMax, t);
}

float WorkerController::GetRunningSpeed() const {
    const GameController* game = GameController::Instance();
    if (!game) return MinRunningAnimSpeed;
    return engine::Mathf::Lerp(MinRunningAnimSpeed, MaxRunningAnimSpeed,
                               engine::Mathf::InverseLerp(game->WorkerSpeedMin, game->WorkerSpeedMax, BaseSpeed));
}

engine::Transform* WorkerController::Visual() const { return VisualRoot ? VisualRoot.Get() : transform(); }

Parcel* WorkerController::ParcelUnder() const {
    WorldController* worlds = WorldController::Instance();
    const Vector3 p = Visual()->Position();
    return worlds ? worlds->GetParcelAtPosition(p.x, p.z) : nullptr;
}

// ---- the master field ----

bool WorkerController::HasMasterField() { return _connectedMasterField || GetMasterField(false); }

// A cached field is kept only while it has cells. Otherwise, or on refresh, Fields is searched in
// order and the first master found is cached; null when there is none.
Field* WorkerController::GetMasterField(bool refresh) {
    if (refresh) _connectedMasterField.Reset();
    if (Field* cached = _connectedMasterField.Get(); cached && !cached->FieldCells.empty()) return cached;
    _connectedMasterField.Reset();
    for (const auto& f : Fields) {
        Field* field = f.Get();
        if (!field) continue;
        std::vector<Field*> masters = field->FindMasterFields();
        if (!masters.empty()) {
            _connectedMasterField = masters.front();
            break;
        }
    }
    return _connectedMasterField.Get();
}

bool WorkerController::CanReachMasterField(Barn& barn) {
    // HasMasterField also fills the cache read on the next line, so it has to run first.
    if (!HasMasterField()) return false;
    Field* master = _connectedMasterField.Get();
    Parcel* from = barn.Parcel.Get();
    Parcel* to = master ? master->ParentParcel() : nullptr;
    return from && to && from->FindPathTo(*to).has_value();
}

// ---- the purse ----

void WorkerController::IncreasePurseQuantity(int amount) {
    // The purse takes what it can hold; the rest of the harvest is lost.
    _purse = std::min(_purseCapacity, _purse + std::clamp(amount, 0, _purseCapacity));
    // With room for 50, 45 held and 10 added, the sum 55 is cut to 50 and the worker leaves for
    // the barn; at 49 it goes on working. Negative amounts count as 0.
    if (_purse < _purseCapacity) return;
    _purse = _purseCapacity;
    State = StateMachine::JoiningBarn;
    TakeTool(-1);
    FindPathToBarn();
}

void WorkerController::OnDropAddedToPurse() { UpdateGrainBagSize(false, 0.2f); }

// The scale runs from 1 when empty to 3 when full: 25 of 50 gives 2. A capacity of 0 counts as
// empty instead of being divided by.
void WorkerController::UpdateGrainBagSize(bool instant, float duration) {
    HumanSkin* skin = SkinInstance.Get();
    engine::GameObject* bag = skin ? skin->WorkerBag.Get() : nullptr;
    if (!bag) return;
    const float ratio = _purseCapacity > 0 ? static_cast<float>(_purse) / static_cast<float>(_purseCapacity) : 0;
    const float size = engine::Mathf::Lerp(1, 3, ratio);
    engine::Transform* t = bag->transform();
    if (instant) {
        t->SetLocalScale(Vector3::One() * size);
        return;
    }
    engine::Tweens::Kill(t);
    engine::TransformTweens::Scale(t, size, duration).SetEase(engine::Ease::OutBack).SetTarget(t).SetLink(bag);
}

// ---- the barn ----

void WorkerController::ContinueWorking() {
    State = StateMachine::Idle;
    _isBarnFull = false;
    SetAnimState(AnimState::Idle);
    if (HumanSkin* skin = SkinInstance.Get()) HoldScythe(skin->SyntheWaypointBase.Get(), false);
    // Ends the turn StopWorking may still be playing, which would go on writing the visual's
    // rotation.
    engine::Tweens::Kill(Visual());
}

// Parks the worker until ContinueWorking: Update's WaitingForInput case changes no state itself,
// and _isBarnFull keeps AntiStuck from taking the standstill for being stuck.
void WorkerController::StopWorking() {
    State = StateMachine::WaitingForInput;
    FieldTool = -1;
    _isBarnFull = true;
    SetAnimState(AnimState::WorkerIdle);
    if (HumanSkin* skin = SkinInstance.Get()) HoldScythe(skin->SyntheWaypointIdle.Get(), true);
    engine::Transform* visual = Visual();
    engine::TransformTweens::LocalRotate(visual, Vector3::Zero(), 0.3f).SetTarget(visual).SetLink(gameObject());
}

// Hangs the skin's first scythe on the point with its local pose cleared, so it takes over the
// point's place and turn. Without a point only its visibility changes.
void WorkerController::HoldScythe(engine::Transform* point, bool shown) {
    HumanSkin* skin = SkinInstance.Get();
    auto* scythes = skin ? skin->ToolObjectsOf(kScythe) : nullptr;
    engine::GameObject* scythe = scythes && !scythes->empty() ? (*scythes)[0].Get() : nullptr;
    if (!scythe) return;
    if (point) {
        engine::Transform* t = scythe->transform();
        t->SetParent(point, false);
        t->SetLocalPosition(Vector3::Zero());
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->SetLocalScale(Vector3::One());
    }
    scythe->SetActive(shown);
}

void WorkerController::FindPathToBarn() {
    _path.clear();
    // An old target has to go, since WalkPath would walk to it before taking the first stop of the
    // new path.
    _targetPos.reset();
    Barn* barn = _associatedBarn.Get();
    if (!barn) return;
    Parcel* from = ParcelUnder();
    Parcel* to = barn->Parcel.Get();
    if (from && to)
        if (auto found = from->FindPathTo(*to))
            for (Parcel* p : *found) _path.push_back(p->transform()->Position());
    // The dock replaces the last stop: parcels A, B, C become A, B, dock. A barn without a docking
    // spot is approached at its own position.
    const Vector3 dock = barn->DockingSpot ? barn->DockingSpot->Position() : barn->transform()->Position();
    // Already on the barn's parcel, or with no path known, it heads straight for the docking
    // spot; a worker that cannot get there is put back at its spawn point by the anti-stuck check.
    if (_path.empty()) _path.push_back(dock);
    else _path.back() = dock;
}

// Pays the purse into the barn, then rests 1.25 seconds before Idle. State stays JoiningBarn
// meanwhile, and WalkPath, its path empty, calls this again at each update; the guard keeps those
// calls from unloading twice.
void WorkerController::TransferToBarn(bool instant) {
    if (_transfering) return;
    _transfering = true;
    if (Barn* barn = _associatedBarn.Get()) barn->AddToBarn(Crop(), _purse);
    _purse = 0;
    UpdateGrainBagSize(false, 1);
    if (!instant) {
        SpawnDrop();
        // One drop falls now and 19 follow at 0.05 to 0.95 seconds. They are for show: the whole
        // amount was added above.
        for (int i = 1; i < 20; ++i) DeferredCalls::InvokeAfter(this, 0.05f * static_cast<float>(i), [this] { SpawnDrop(); });
    }
    DeferredCalls::InvokeAfter(this, 1.25f, [this] {
        _transfering = false;
        State = StateMachine::Idle;
    });
}

void WorkerController::SpawnDrop() {
    const std::shared_ptr<CropData> crop = Crop();
    const Vector3 start = transform()->Position();
    Drop* drop = Drop::Spawn(crop, start);
    if (!drop) return;
    const float yaw = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    const float distance = engine::Random::Range(1.75f, 3.25f);
    const Vector3 landing = start + Vector3(std::sin(yaw) * distance, 0.25f, std::cos(yaw) * distance);
    // The callbacks run after the bounce and a further 0.2 seconds, when the drop or the barn may
    // be gone, so they hold Refs and look both up again.
    engine::Ref<Drop> dropRef(drop);
    engine::Ref<Barn> barnRef = _associatedBarn;
    Drop::Bounce(drop->transform(), landing, [dropRef, barnRef, crop] {
        Drop* d = dropRef.Get();
        if (!d) return;
        engine::Tweens::DelayedCall(0.2f, [dropRef, barnRef, crop] {
            Drop* d = dropRef.Get();
            if (!d) return;
            Barn* barn = barnRef.Get();
            BarnHUD* hud = barn ? barn->BarnHUD.Get() : nullptr;
            UIController* ui = UIController::Instance();
            if (hud && ui && hud->gameObject()->activeInHierarchy())
                if (engine::RectTransform* icon = hud->GetIconPosForCrop(crop))
                    ui->FlySprite(d->transform()->Position(), icon,
                                  crop->Icon.empty() ? nullptr : engine::Resources::Load<engine::Sprite>(crop->Icon),
                                  crop->DropSpriteScale, 0.6f, 0, false, false, nullptr);
            d->Destroy();
        }, false).SetLink(d->gameObject());
    });
}

// ---- the bubble ----

bool WorkerController::IsShowingBubble() const {
    const MerchandBubble* bubble = Bubble();
    return bubble && bubble->Target() == Visual();
}

void WorkerController::SetShowingBubble(bool showing) {
    // The test goes by the bubble's target, so hiding leaves a bubble that points at another
    // alone, while showing takes it over.
    if (showing == IsShowingBubble()) return;
    MerchandBubble* bubble = Bubble();
    if (!bubble) return;
    if (showing) {
        const LocalizationManager* loc = LocalizationManager::Instance();
        bubble->Active(loc ? loc->Localize("MyBarnIsFull") : std::string("MyBarnIsFull"), Visual());
    } else {
        bubble->Desactive();
    }
}

// ---- the skin ----

void WorkerController::ChangeSkin(const std::string& skinID) {
    HumanController::ChangeSkin(skinID);
    if (Barn* barn = _associatedBarn.Get()) {
        // Compared before SaveSkin stores the new id, so the event is sent only for a real change.
        if (barn->GetSkinIDForWorker(*this) != skinID) AnalyticsManager::TrackDesignEvent("SelectSkin:Worker:" + skinID);
        barn->SaveSkin(*this, skinID);
    }
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    if (engine::GameObject* bike = skin->Bike.Get()) bike->SetActive(false);
    if (engine::GameObject* speed = skin->BikeSpeed.Get()) speed->SetActive(false);
    if (auto* sound = skin->gameObject()->GetComponentInChildren<PlayerSoundController>(true)) sound->Disabled = true;
    if (Field* field = CurrentField.Get()) TakeTool(static_cast<int>(field->FieldState()));
    PlayAnimationForTask(FieldTool, true, true);
}

// ---- reset and the anti-stuck check ----

void WorkerController::ResetWorker(bool keepState) {
    // With keepState the worker wakes where it was, with its purse and path; without it, it
    // returns to the spawn point, empty and Idle.
    _deltaMove = 0;
    _checkCount = 0;
    _antiStuckTimeOutTimer = kAntiStuckPeriod;
    // Zero stands for a spawn point not recorded yet, as when Init runs before Start.
    if (_basePos == Vector3::Zero()) _basePos = transform()->Position();
    if (!keepState) {
        if (engine::Rigidbody* body = Rigidbody.Get()) body->SetPosition(_basePos);
        transform()->SetPosition(_basePos);
        // Moved along with the worker, or AntiStuck would count the jump to the spawn point as
        // walking.
        _lastStuckCheckPos = _basePos;
        _purse = 0;
        if (HumanSkin* skin = SkinInstance.Get())
            if (engine::GameObject* bag = skin->WorkerBag.Get()) bag->SetActive(true);
        UpdateGrainBagSize(true, 0.2f);
        _isBarnFull = false;
        State = StateMachine::Idle;
        _targetPos.reset();
        _nextTargetPos.reset();
        _path.clear();
    } else if (_isBarnFull) {
        CurrentField.Reset();
        FieldTool = -1;
        StopWorking();
        return;
    }
    PlayAnimationForTask(FieldTool, true, true);
}

// Adds up the distance moved and judges it at the third period. After 3 and 6 seconds only the
// count rises; at 9 seconds more than 2 units starts a new round, and 2 or less sends the worker
// to its spawn point. While the barn is full the count starts over each period.
void WorkerController::AntiStuck(float dt) {
    _antiStuckTimeOutTimer -= dt;
    const Vector3 here = transform()->Position();
    _deltaMove += (here - _lastStuckCheckPos).Magnitude();
    _lastStuckCheckPos = here;
    if (_antiStuckTimeOutTimer > 0) return;
    _antiStuckTimeOutTimer = kAntiStuckPeriod;
    if (_isBarnFull) {
        _deltaMove = 0;
        _checkCount = 0;
        return;
    }
    if (++_checkCount < 3) return;
    if (_deltaMove > 2) {
        _deltaMove = 0;
        _checkCount = 0;
        return;
    }
    // Back to the spawn point, keeping the harvest it carries: a full purse still goes to the barn.
    const int purse = _purse;
    // This empties the purse, hence the copy above. It also sets Idle, from where JoinField would
    // lead a worker with a full purse to the field, so the barn is made its goal again below.
    ResetWorker(false);
    _purse = purse;
    UpdateGrainBagSize(true, 0.2f);
    if (_purse >= _purseCapacity) {
        State = StateMachine::JoiningBarn;
        TakeTool(-1);
        FindPathToBarn();
    }
}

// ---- the states ----

engine::Vector2 WorkerController::UpdateJoystick() {
    // No target means no input. Both axes are negated: a target straight along +x gives (-1, 0).
    if (!_targetPos) return engine::Vector2::Zero();
    Vector3 d = *_targetPos - Visual()->Position();
    d = d.Normalized();
    return engine::Vector2(-d.x, -d.z);
}

// Each early return leaves State at Idle, so Update tries again next time; a locked parcel or a
// missing path needs no other handling. On success the parcels' positions become the stops for
// WalkPath.
void WorkerController::JoinField() {
    Field* master = GetMasterField(true);
    Parcel* target = master ? master->ParentParcel() : nullptr;
    if (!target || target->IsLocked) return;
    Parcel* here = ParcelUnder();
    if (!here) return;
    auto found = here->FindPathTo(*target);
    if (!found) return;
    _path.clear();
    for (Parcel* p : *found) _path.push_back(p->transform()->Position());
    State = StateMachine::JoiningField;
}

void WorkerController::WalkPath() {
    if (!_path.empty()) {
        // The random point around a stop is picked once and kept until reached; a new pick at each
        // update would make the worker waver.
        if (!_targetPos) _targetPos = _path.front() + InDisc(1);
        if (SqrFlat(transform()->Position(), *_targetPos) <= kReachedSqr) {
            _path.erase(_path.begin());
            _targetPos.reset();
        }
        if (!_path.empty()) return;
    }
    _targetPos.reset();
    OnObjectiveReached(State);
}

void WorkerController::OnObjectiveReached(StateMachine state) {
    switch (state) {
        case StateMachine::JoiningBarn: {
            const GameController* game = GameController::Instance();
            engine::Renderer* body = Renderer.Get();
            // Unloads without the drops when the body is not seen or a mini game runs.
            TransferToBarn(!(body && body->IsVisible()) || (game && game->IsInMiniGame));
            break;
        }
        case StateMachine::JoiningField: {
            Barn* barn = _associatedBarn.Get();
            const std::shared_ptr<CropData> crop = Crop();
            // The barn is tested here, on arrival, and against the count of this worker's crop
            // alone.
            if (barn && crop && barn->PurseDico().Count(crop) >= barn->Capacity()) {
                StopWorking();
            } else {
                JoinFarthestFieldCell();
                State = StateMachine::Cultivating;
            }
            break;
        }
        default: engine::Log::Errorf("State {} not handled", static_cast<int>(state)); break;
    }
}

// Walks to a cell in two legs. The farthest cell still in the field's state is the goal, but the
// first target is a corner on the way; the goal waits in _nextTargetPos and is handed out by the
// next call. With no such cell no target is set, and Cultivate does nothing meanwhile.
void WorkerController::JoinFarthestFieldCell() {
    if (_nextTargetPos) {
        _targetPos = _nextTargetPos;
        _nextTargetPos.reset();
        return;
    }
    Field* master = _connectedMasterField.Get();
    const Vector3 me = transform()->Position();
    FieldCell* chosen = nullptr;
    if (master) {
        float best = -1;
        for (const auto& c : master->FieldCells) {
            FieldCell* cell = c.Get();
            if (!cell || cell->CurrentState() != master->FieldState()) continue;
            const Vector3 p = cell->transform()->Position();
            // The length of both legs, not the straight line: seen from (0, 0), a cell at (4, 4)
            // scores 8 and beats one at (6, 0) with 6. Of equals the first stays.
            const float manhattan = std::abs(p.x - me.x) + std::abs(p.z - me.z);
            if (manhattan > best) {
                best = manhattan;
                chosen = cell;
            }
        }
    }
    if (chosen) {
        const Vector3 cell = chosen->transform()->Position();
        const Vector3 a(cell.x, me.y, me.z);  // x first
        const Vector3 b(me.x, me.y, cell.z);  // z first
        FieldCell* cellA = master->GetClosestFieldCellToPos(a, false);
        FieldCell* cellB = master->GetClosestFieldCellToPos(b, false);
        Vector3 leg = cell;
        // From (0, 0) to a cell at (6, 2) the corners are a = (6, 0) and b = (0, 2). If just one
        // corner's cell is in the field's state, that corner is taken. If both cells share a
        // state, the longer axis goes first: 6 > 2 gives a. With neither cell found the worker
        // heads straight for the goal.
        if (cellA && cellB && cellA->CurrentState() != cellB->CurrentState())
            leg = cellA->CurrentState() == master->FieldState() ? a : b;
        else if (cellA && std::abs(me.x - cell.x) > std::abs(me.z - cell.z))
            leg = a;
        else if (cellB)
            leg = b;
        _nextTargetPos = cell;
        Vector3 target = leg + InDisc(0.2f);
        target.y = cell.y;
        _targetPos = target;
    }
    if (State != StateMachine::WaitingForInput) SetShowingBubble(false);
    if (Field* field = CurrentField.Get()) TakeTool(static_cast<int>(field->FieldState()));
}

// A leg that does not end is dropped after 8 seconds, or when something on the Bound layer is
// within 1 unit ahead. The worker then heads for a random cell and the clock restarts; a goal
// waiting in _nextTargetPos stays and comes next.
void WorkerController::Cultivate(float dt) {
    if (!_targetPos) return;
    _cultivatingTimeOut -= dt;
    engine::Transform* visual = Visual();
    const bool blocked = engine::Physics::Raycast(visual->Position(), visual->Forward(), 1, _blockingLayerMask,
                                                  engine::QueryTriggerInteraction::Collide);
    Field* master = _connectedMasterField.Get();
    if ((_cultivatingTimeOut <= 0 || blocked) && master && !master->FieldCells.empty()) {
        _cultivatingTimeOut = kCultivatingTimeOut;
        const auto& cells = master->FieldCells;
        if (FieldCell* cell = cells[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cells.size())))].Get())
            _targetPos = cell->transform()->Position();
    }
    if (SqrFlat(transform()->Position(), *_targetPos) <= kReachedSqr) {
        _cultivatingTimeOut = kCultivatingTimeOut;
        // Cleared first: if JoinFarthestFieldCell finds nothing, the worker stands still instead
        // of steering for a point it has reached.
        _targetPos.reset();
        JoinFarthestFieldCell();
    }
}

// ---- touching and working ----

void WorkerController::TouchAround() {
    std::vector<IDetectable*>& touched = _touched;
    touched.clear();
    Around(transform()->Position(), 1.25f, engine::LayerMask::Of(WorldLayers::Animal), _reach);
    for (engine::Collider* c : _reach) {
        IDetectable* d = DetectableOf(c);
        // An object with several colliders in reach is interacted with once per call.
        if (!d || std::find(touched.begin(), touched.end(), d) != touched.end()) continue;
        touched.push_back(d);
        d->Interact(gameObject());
    }
}

// The first field cell in reach gives the current field. On a change of crop CurrentField stays
// empty for one update: stepping from crop A to crop B resets it, and the next call, with
// _prevCrop now B, sets it. Away from fields _prevCrop becomes null, so entering one afterwards is
// no change.
void WorkerController::SenseField() {
    std::shared_ptr<CropData> crop;
    FieldCell* found = nullptr;
    Around(transform()->Position(), 1.5f, Detection(), _reach);
    for (engine::Collider* c : _reach)
        if ((found = dynamic_cast<FieldCell*>(DetectableOf(c)))) break;
    Field* field = found ? found->ParentField() : nullptr;
    if (field) {
        CurrentField = field;
        crop = field->Crop;
    }
    if (!field || (crop && _prevCrop && crop != _prevCrop)) CurrentField.Reset();
    _prevCrop = crop;
}

void WorkerController::Update() {
    if (!_hasBeenInitialized) return;
    const float dt = engine::Time::DeltaTime();
    // Can change State, so it runs before the switch that acts on it.
    AntiStuck(dt);
    EntityController::Update();
    switch (State) {
        case StateMachine::Idle: JoinField(); break;
        case StateMachine::JoiningField:
        case StateMachine::JoiningBarn: WalkPath(); break;
        case StateMachine::Cultivating: Cultivate(dt); break;
        case StateMachine::WaitingForInput: {
            const GameController* game = GameController::Instance();
            const PlayerController* player = game ? game->Player.Get() : nullptr;
            SetShowingBubble(player && SqrFlat(player->transform()->Position(), transform()->Position()) <= 40);
            break;
        }
        case StateMachine::None: break;
    }
    HumanSkin* skin = SkinInstance.Get();
    if (skin)
        if (engine::GameObject* bag = skin->WorkerBag.Get()) bag->SetActive(FieldTool == kScythe || FieldTool == -1);
    // Kept apart from _reach, which TouchAround and SenseField use, because the area is still
    // needed after both.
    std::vector<engine::Collider*>& area = _area;
    NormalToolArea(1.25f, area);
    TouchAround();
    SenseField();
    bool cutting = false;
    if (IsWorking()) {
        if (FieldTool == kScythe) cutting = CutRipeCell();
    } else {
        // Leaves the waiting pose of a full barn alone, and drops to Idle once per task, since
        // _taskInt is cleared next.
        if (!_isBarnFull && _taskInt != NoTask) SetAnimState(AnimState::Idle);
        _taskInt = NoTask;
        FieldTool = -1;
    }
    std::vector<IDetectable*>& touched = _touched;
    touched.clear();
    for (engine::Collider* c : area) {
        auto* cell = dynamic_cast<FieldCell*>(DetectableOf(c));
        // Ripe cells are left to CutRipeCell above. Other cells play the task animation when their
        // state matches the tool held, once for each cell however many colliders it has.
        if (cell && static_cast<int>(cell->CurrentState()) == FieldTool && FieldTool != kScythe &&
            std::find(touched.begin(), touched.end(), cell) == touched.end()) {
            touched.push_back(cell);
            PlayAnimationForTask(FieldTool);
        }
    }
    WorkArea(area, cutting);
    // With a full barn the scythe stays as StopWorking placed it.
    if (_isBarnFull || !skin) return;
    skin->ShowTool(FieldTool);
}

