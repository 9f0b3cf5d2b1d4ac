/*
 * Field work runs from the tool in hand to the cells it reaches: the tool selects a query shape,
 * the colliders found are resolved to detectables through a shared cache, and each match is
 * interacted with while the walking speed is set for the base class. Animation states drive the
 * worn skin's animator layers, effects and tools, so they need a skin first. Changing the skin
 * rewires the animator, renderer and visual pivot that the walking code uses.
 */
#include "actors/HumanController.h"

#include <algorithm>
#include <unordered_map>

#include "actors/AnimatorCallingMethods.h"
#include "actors/HumanSkin.h"
#include "actors/PlayerController.h"
#include "actors/SkinsLoader.h"
#include "actors/VehicleManager.h"
#include "core/ExtensionMethods.h"
#include "core/GameController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "world/FXTrigger.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/WorldLayers.h"

// A null result marks a value outside the enum; SetAnimState relies on it to refuse such a state
// before touching the animator.
const char* HumanController::AnimStateName(AnimState state) {
    switch (state) {
        case AnimState::Idle: return "Idle";
        case AnimState::WorkerIdle: return "WorkerIdle";
        case AnimState::Seeding: return "Seeding";
        case AnimState::Watering: return "Watering";
        case AnimState::Harvesting: return "Harvesting";
        case AnimState::Tree: return "Tree";
        case AnimState::Strong: return "Strong";
        case AnimState::Fishing: return "Fishing";
        case AnimState::Biking: return "Biking";
        case AnimState::Looking: return "Looking";
    }
    return nullptr;
}

void HumanController::Start() {
    EntityController::Start();
    SetAnimState(AnimState::Idle, false);
}

// The skin goes back to the loader when there is one, and the reference is dropped either way.
void HumanController::OnDestroy() {
    if (HumanSkin* skin = SkinInstance.Get())
        if (SkinsLoader* loader = SkinsLoader::Instance()) loader->ReleaseSkin(skin);
    SkinInstance.Reset();
}

// Both sides are field state numbers, so a tool counts as working only while the field is in that
// very state; a field moving from seeding to watering ends the work of the seed bag.
bool HumanController::IsWorking() const {
    const Field* field = CurrentField.Get();
    return field && FieldTool == static_cast<int>(field->FieldState());
}

void HumanController::FadeWorkEffects() {
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    if (SmoothFXActivation* fx = skin->FX_Water.Get()) fx->Desactive();
    if (SmoothFXActivation* fx = skin->FX_Seed.Get()) fx->Desactive();
}

void HumanController::ShowEveryTool(bool shown) {
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    for (auto& tool : skin->Tools)
        for (const auto& o : tool.Objs)
            if (engine::GameObject* go = o.Get()) go->SetActive(shown);
}

// The state is recorded at the very end, after the skin and the name are known to exist. A request
// made without a skin therefore changes nothing and can be repeated once one is worn. Asking for
// the current state does nothing unless forced, which is how a newly worn skin can be brought into
// the state already in force.
void HumanController::SetAnimState(AnimState state, bool force) {
    if (state == _curAnimState && !force) return;
    HumanSkin* skin = SkinInstance.Get();
    if (!skin) return;
    const char* name = AnimStateName(state);
    if (!name) {
        engine::Log::Errorf("AnimState {} is not defined", static_cast<int>(state));
        return;
    }
    if (LogStates) engine::Log::Infof("State: {} - frame: {}", name, engine::Time::FrameCount());
    engine::Animator* a = Animator.Get();
    // Layer 1 carries the work motion and layer 2 the upper body. States that do not call this,
    // such as Tree and Fishing, leave the weights as the previous state set them.
    auto weights = [a](float work, float top) {
        if (!a) return;
        a->SetLayerWeight(1, work);
        a->SetLayerWeight(2, top);
    };
    auto fadeIn = [](const engine::Ref<SmoothFXActivation>& fx) {
        if (SmoothFXActivation* f = fx.Get()) f->Active();
    };
    switch (state) {
        case AnimState::Idle:
            FadeWorkEffects();
            skin->HideSlashes();
            weights(0, 0);
            if (a) {
                a->Play("TopIdle", 1);
                a->SetFloat("Speed", 0);
                a->CrossFade("Blend Tree", 0.2f, 0);
            }
            break;
        case AnimState::WorkerIdle:
            if (a) {
                a->SetFloat("Speed", 0);
                a->CrossFade("Worker_Idle", 0.2f, 0);
            }
            break;
        case AnimState::Seeding:
            weights(1, 0.5f);
            if (a) a->Play("Seeding", 1, 0.75f);
            fadeIn(skin->FX_Seed);
            break;
        case AnimState::Watering:
            weights(1, 0.5f);
            if (a) a->Play("Irrigate", 1);
            fadeIn(skin->FX_Water);
            break;
        case AnimState::Harvesting:
            weights(1, 0);
            if (a) a->Play("Slashing", 1);
            for (const auto& o : skin->FX_Slash)
                if (engine::GameObject* go = o.Get()) go->SetActive(true);
            break;
        case AnimState::Tree:
            if (a) {
                a->SetFloat("Speed", 0);
                a->Play("Shake", 0);
            }
            break;
        case AnimState::Strong:
            skin->HideSlashes();
            ShowEveryTool(false);
            FadeWorkEffects();
            if (a) a->Play("Strong", 0);
            weights(0, 0);
            break;
        case AnimState::Fishing:
            if (a) {
                a->Rebind();
                a->Play("Fishing", 0);
            }
            break;
        case AnimState::Biking:
            if (a) a->Rebind();
            skin->HideSlashes();
            ShowEveryTool(false);
            FadeWorkEffects();
            if (a) {
                a->Play("Bike-Idle", 0);
                VehicleManager* vehicles = VehicleManager::instance();
                // With no vehicle manager the animator gets -1 in place of a vehicle id.
                a->SetInteger("diving_type", vehicles ? vehicles->CurVehicleId() : -1);
            }
            break;
        case AnimState::Looking: {
            if (a) a->CrossFade("Looking", 0.25f, 0);
            weights(0, 0);
            // The hands go empty to look up: the first scythe and can objects, two of the bag's.
            auto hide = [skin](int tool, size_t count) {
                // The count is capped by the list's length, so a skin with fewer objects, or
                // without that tool, is fine.
                if (auto* objs = skin->ToolObjectsOf(tool))
                    for (size_t i = 0; i < count && i < objs->size(); ++i)
                        if (engine::GameObject* go = (*objs)[i].Get()) go->SetActive(false);
            };
            hide(2, 1);
            hide(1, 1);
            hide(0, 2);
            break;
        }
    }
    _curAnimState = state;
}

void HumanController::PlayAnimationForTask(int task, bool force, bool forceSetAnimState) {
    // The task is noted before the freeze is looked at, so a request refused while frozen can be
    // read back through TaskInt and played later with force.
    _taskInt = task;
    // A frozen human keeps still unless the one restoring it asks.
    if (IsFreeze && !force) return;
    switch (static_cast<Field::State>(task)) {
        case Field::State::Seed: SetAnimState(AnimState::Seeding, forceSetAnimState); break;
        case Field::State::Water: SetAnimState(AnimState::Watering, forceSetAnimState); break;
        case Field::State::Harvest: SetAnimState(AnimState::Harvesting, forceSetAnimState); break;
        default: break;
    }
}

void HumanController::TakeTool(int state) {
    // The tool changes even when no motion follows. Putting it away with -1 stops here, leaving
    // both the bike and the current animation as they are.
    FieldTool = state;
    if (state == -1) return;
    if (auto* player = dynamic_cast<PlayerController*>(this)) player->SetBikeState(false);
    // The scythe waits for a ripe cell in reach.
    if (state == static_cast<int>(Field::State::Seed) || state == static_cast<int>(Field::State::Water))
        PlayAnimationForTask(state, false, false);
}

void HumanController::ChangeSkin(const std::string& skinID) {
    SkinsLoader* loader = SkinsLoader::Instance();
    // The old skin must go before the new one is made, through the loader if the scene has one and
    // by plain destruction otherwise.
    if (HumanSkin* old = SkinInstance.Get()) {
        if (loader) loader->ReleaseSkin(old);
        else engine::Object::Destroy(old->gameObject());
    }
    SkinInstance.Reset();
    engine::Transform* root = SkinRoot.Get();
    if (!root) {
        engine::Log::Errorf("'{}' has no skin root: no skin is worn", gameObject()->Name());
        return;
    }
    // The children are listed first so that destroying them cannot disturb the walk over the
    // root's own list. This has to come before the new skin is instantiated under the same root,
    // or it would be removed with them.
    std::vector<engine::GameObject*> children;
    for (engine::Transform* child : root->Children()) children.push_back(child->gameObject());
    for (engine::GameObject* child : children) engine::Object::Destroy(child);
    if (!loader) {
        engine::Log::Error("The scene has no SkinsLoader: no skin is worn");
        return;
    }
    // An empty id means the base worker's skin. If the loader returns none, SkinInstance stays
    // empty and later animation requests are ignored.
    HumanSkin* skin = loader->InstantiateSkin(skinID.empty() ? std::string(SkinsLoader::BaseWorker) : skinID, root);
    if (!skin) return;
    skin->transform()->SetLocalPosition(engine::Vector3::Zero());
    SkinInstance = skin;
    // The pivot is the skin's parent, not the skin: the walking code turns the parent, and the
    // skin, at local zero, turns with it.
    VisualRoot = skin->transform()->parent();
    Animator = skin->Animator;
    Renderer = skin->SMRenderer;
    if (::FXTrigger* trigger = skin->FXTrigger.Get()) trigger->Controller = this;
    if (::AnimatorCallingMethods* calls = skin->AnimatorCallingMethods.Get()) {
        calls->Target = this;
        // The catalogue's skins are worn by workers too: only the farmer's body makes the farmer's sounds.
        calls->isPlayer = dynamic_cast<PlayerController*>(this) != nullptr;
    }
    // The layer is applied once the skin hangs under the root, so its whole hierarchy is covered.
    ExtensionMethods::SetLayerRecursively(root->gameObject(), WorldLayers::Skin);
    _currentFarmerMode.Patch(skin->NormalFarmerModer);
}

// ---- touching ----

namespace {
// What was found above a collider, kept while its objects stay where they were (the collider's
// transform keeps its version: no move, no new parent) and no new detectable was made.
struct KnownDetectable {
    // The map is keyed by a bare address, which a later collider may be given again; this
    // reference shows whether the entry still belongs to a living one.
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Component> owner;  // the detectable, as a component
    IDetectable* detectable = nullptr;
    // The transform's version at the time of the search; a different number now means the parents
    // may have changed.
    std::uint64_t version = 0;
    // The global count of detectables made at that time. A newer one may sit closer to the
    // collider, so a changed count voids the entry.
    std::uint64_t made = 0;
};
std::unordered_map<const engine::Collider*, KnownDetectable>& KnownDetectables() {
    static std::unordered_map<const engine::Collider*, KnownDetectable> known;
    return known;
}
}  // namespace

// Looks upward from the collider's object and remembers the answer, including "none", so scenery
// that is touched again and again costs one map lookup instead of a climb through its parents.
IDetectable* HumanController::DetectableOf(engine::Collider* c) {
    engine::Transform* at = c ? c->transform() : nullptr;
    if (!at) return nullptr;
    auto& known = KnownDetectables();
    // Colliders gone since (a world changed) are forgotten now and then.
    static std::size_t forgetAt = 4096;
    // Cleaning happens only when a new entry is about to be added, and before the iterator below
    // is taken, as erasing could invalidate it. The next limit is twice the survivors but at least
    // 4096: 3000 left give 6000, 1000 left give 4096.
    if (known.size() >= forgetAt && !known.contains(c)) {
        std::erase_if(known, [](const auto& entry) { return !entry.second.collider; });
        forgetAt = std::max<std::size_t>(4096, 2 * known.size());
    }
    auto [it, added] = known.try_emplace(c);
    KnownDetectable& k = it->second;
    // An entry is reused when collider, version and count all match and its detectable, if it has
    // one, is alive and not being destroyed. The owner is tested first, since the raw pointer
    // alone cannot tell that its object is gone.
    if (!added && k.collider.Get() == c && k.version == at->Version() && k.made == IDetectable::Made() &&
        (!k.detectable || (k.owner && !k.owner->IsDestroying())))
        return k.detectable;
    // The entry is emptied before the new search, so a search that finds nothing does not leave
    // the old detectable behind.
    k = {};
    k.collider = engine::Ref<engine::Collider>(c);
    k.version = at->Version();
    k.made = IDetectable::Made();
    for (engine::Transform* t = at; t; t = t->parent())
        if (auto* d = t->gameObject()->GetComponent<IDetectable>()) {
            k.detectable = d;
            k.owner = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(d));
            break;
        }
    return k.detectable;
}

engine::LayerMask HumanController::Detection() { return engine::LayerMask::Of(WorldLayers::Detection); }

std::vector<engine::Collider*> HumanController::Around(const engine::Vector3& at, float radius, engine::LayerMask mask) {
    return engine::Physics::OverlapSphere(at, radius, mask, engine::QueryTriggerInteraction::Collide);
}

void HumanController::Around(const engine::Vector3& at, float radius, engine::LayerMask mask,
                             std::vector<engine::Collider*>& out) {
    engine::Physics::OverlapSphere(at, radius, out, mask, engine::QueryTriggerInteraction::Collide);
}

std::vector<engine::Collider*> HumanController::NormalToolArea(float canRadiusScale) const {
    std::vector<engine::Collider*> out;
    NormalToolArea(canRadiusScale, out);
    return out;
}

void HumanController::NormalToolArea(float canRadiusScale, std::vector<engine::Collider*>& out) const {
    // Clearing comes before the early return, so a missing game controller yields an empty area
    // and not the last step's colliders.
    out.clear();
    const GameController* game = GameController::Instance();
    if (!game) return;
    const engine::Vector3 pos = transform()->Position();
    const engine::Transform* visual = VisualRoot ? VisualRoot.Get() : transform();
    const engine::Vector3 ahead = visual->Forward();
    const auto q = engine::QueryTriggerInteraction::Collide;
    if (FieldTool == static_cast<int>(Field::State::Water)) {
        const HumanSkin* skin = SkinInstance.Get();
        // Without a skin or a can root, the capsule is laid out from the visual instead.
        const engine::Transform* can = skin && skin->WateringCanRoot ? skin->WateringCanRoot.Get() : visual;
        const engine::Vector3 w = game->WaterBoundingBox;
        // The box's x is the distance ahead of the can, y half the length of the capsule's axis
        // and z its radius. For (1, 0.5, 0.4) and a scale of 2, the axis runs 0.5 to each side of
        // a point 1 ahead, with radius 0.8.
        const engine::Vector3 middle = can->Position() + can->Forward() * w.x;
        engine::Physics::OverlapCapsule(middle - can->Right() * w.y, middle + can->Right() * w.y,
                                        w.z * canRadiusScale, out, Detection(), q);
        return;
    }
    if (FieldTool == static_cast<int>(Field::State::Harvest)) {
        // The centre lies one unit ahead of the visual, while the box itself keeps the actor's own
        // rotation.
        engine::Physics::OverlapBox(pos + ahead, game->HarvestBoundingBox, transform()->Rotation(), out, Detection(), q);
        return;
    }
    // Whatever is neither can nor scythe ends up here, so an empty hand (-1) also gets the seed
    // bag's sphere.
    Around(pos + ahead * 1.2f, game->SeedBoundingBox.x, Detection(), out);
}

// Returns true on the first ripe cell found, as one is enough to start or prolong the cut. It
// refills _reach, so an area gathered there earlier is lost after this call.
bool HumanController::CutRipeCell() {
    Around(transform()->Position() + engine::Vector3(0, 1, 0), 1.75f, Detection(), _reach);
    for (engine::Collider* c : _reach) {
        auto* cell = dynamic_cast<FieldCell*>(DetectableOf(c));
        if (!cell || cell->CurrentState() != Field::State::Harvest) continue;
        // This call notes the task and starts the cut unless the human is frozen. The next line
        // then finds the state already set, and has an effect only when the freeze held this one
        // back.
        PlayAnimationForTask(static_cast<int>(Field::State::Harvest));
        SetAnimState(AnimState::Harvesting);
        _lastHarvestTime = engine::Time::Now();
        return true;
    }
    // Each ripe cell renews the time, so the swing carries across short gaps: with the last cell
    // at 10.0 s it goes on at 10.8 s and turns to idle at 11.1 s.
    if (_curAnimState == AnimState::Harvesting && engine::Time::Now() - _lastHarvestTime > 1) {
        _taskInt = NoTask;
        SetAnimState(AnimState::Idle);
    }
    return false;
}

void HumanController::WorkArea(const std::vector<engine::Collider*>& area, bool cutting) {
    const bool working = IsWorking();
    // A scythe that is merely carried does not slow the walk; the other tools slow it as long as
    // their field is being worked.
    const bool slows = working && (FieldTool != static_cast<int>(Field::State::Harvest) || cutting);
    float multiplier = 1;
    std::vector<IDetectable*>& touched = _touched;
    touched.clear();
    for (engine::Collider* c : area) {
        IDetectable* d = DetectableOf(c);
        if (slows)
            multiplier = std::min(multiplier, GameController::GetSpeedMultiplierForDetectableType(
                                                  d ? dynamic_cast<engine::Object*>(d) : nullptr));
        // A detectable with several colliders turns up several times in the area; the list keeps
        // it from being interacted with twice in one step.
        if (!d || std::find(touched.begin(), touched.end(), d) != touched.end()) continue;
        touched.push_back(d);
        // The state test is for crop cells alone; other detectables are interacted with whatever
        // tool is held.
        if (auto* cell = dynamic_cast<FieldCell*>(d); cell && static_cast<int>(cell->CurrentState()) != FieldTool)
            continue;
        d->Interact(gameObject());
    }
    // Written on each call, so the speed returns to 1 as soon as nothing slows it. At 0.4 a base
    // speed of 15 becomes 6 units per second, and being under 0.9 it also selects the walking
    // gait.
    _speedMultiplier = multiplier;
}
