/*
 * Runs one animal as a small state machine: it waits, walks a random path, runs from whoever
 * disturbed it, and gives its product or a cash bonus when the player gets close enough. Init has
 * to come first, since it finds the body, reads the save record and sets the timers. While
 * roaming, tweens move the transform and the body is kinematic; while fleeing, the body itself is
 * moved, and SwitchRB hands the pose over between the two. Update picks the moment of the catch,
 * Catch chooses between a mini-game and a plain drop, and both lead to DropLoot. Passing-by
 * animals have no save record and are removed once out of sight.
 */
#include "actors/AnimalController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/HumanController.h"
#include "actors/PlayerController.h"
#include "core/AnimalSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "minigames/MiniGame.h"
#include "monetisation/AnalysticController.h"
#include "ui/UIController.h"
#include "world/CoinDrop.h"
#include "world/Drop.h"
#include "world/FieldSign.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"

using engine::Vector3;

namespace {
// Drops the height, so that distances and headings are measured on the ground plane alone.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// A horizontal direction turned about the vertical axis.
Vector3 Turned(const Vector3& dir, float degrees) {
    return engine::Quaternion::Euler(0, degrees, 0) * dir;
}

// Takes x before z, so 0 degrees faces along +z and the direction (1, 0, 0) gives 90.
float YawOf(const Vector3& dir) { return std::atan2(dir.x, dir.z) * engine::Mathf::Rad2Deg; }

// Starts from an empty mask and adds one layer at a time; an empty list therefore matches nothing.
engine::LayerMask Layers(std::initializer_list<int> layers) {
    engine::LayerMask m = engine::LayerMask::Nothing();
    for (int l : layers) m = m | engine::LayerMask::Of(l);
    return m;
}
}  // namespace

// ---- set-up ----

void AnimalController::Start() {
    // Other animals do nothing here and rely on a caller to run Init. Registering marks this one
    // as counted, so that DestroyPassingBy can take it off the count once.
    if (!IsPassingByAnimal) return;
    _isRegistered = true;
    ++_passingbyAnimals;
    Init(false);
}

// Prepares the animal for Update. With fromInit true it stops before the pop, the sound and the
// ground check, which are meant for an animal that appears during play.
void AnimalController::Init(bool fromInit) {
    _rb = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
    _layerMask = Layers({engine::LayerMask::NameToLayer("Default"), WorldLayers::Bound, WorldLayers::Interaction,
                         WorldLayers::FieldZone, WorldLayers::AnimalBound, WorldLayers::GroundProp});
    const Vector3 p = transform()->Position();
    // Height 0 is stored, not the current height. CheckOutOfBound brings the animal back to this
    // point when it finds no ground below it.
    _spawnPosition = {p.x, 0, p.z};
    SwitchRB(true);
    _fleeTimer = FLEE_TIME;
    if (IsPassingByAnimal) {
        _renderer = engine::Ref<engine::Renderer>(gameObject()->GetComponentInChildren<engine::Renderer>());
        engine::Ref<AnimalController> self(this);
        // For the first five seconds the animal can't be removed for being out of view, which
        // gives it time to come into sight.
        engine::Tweens::DelayedCall(5, [self] {
            if (AnimalController* a = self.Get()) a->_canBeDestroyed = true;
        }).SetLink(gameObject());
    } else if (auto save = SpecificSaveThisAnimalSave()) {
        LastCollected = save->LastCollectTime;
    }
    State = StateMachine::Idle;
    // Static animals keep the heading they were placed with; the others get a random one.
    if (!IsStatic) transform()->SetRotation(engine::Quaternion::Euler(0, engine::Random::Range(0.0f, 360.0f), 0));
    if (fromInit) return;
    Parcel::PopTween(transform(), nullptr, 2);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Plop", true, 0.8f, 1);
    engine::Ref<AnimalController> self(this);
    engine::Tweens::DelayedCall(0.7f, [self] {
        if (AnimalController* a = self.Get()) a->CheckOutOfBound();
    }).SetLink(gameObject());
}

void AnimalController::OnDisable() {
    if (IsPassingByAnimal) {
        // Lifts the five-second guard, because DestroyPassingBy would otherwise refuse an animal
        // that is disabled early.
        _canBeDestroyed = true;
        DestroyPassingBy();
    }
    if (engine::Rigidbody* body = _rb.Get()) {
        body->Velocity = Vector3::Zero();
        body->AngularVelocity = Vector3::Zero();
        _roamingTween.Kill();
        _roamingTween = {};
        // A disabled animal can't finish its walk or its flight, so it goes back to Idle and
        // starts cleanly when enabled again. None is kept, as that state makes Interact ignore the
        // animal.
        if (State != StateMachine::None) State = StateMachine::Idle;
        SwitchRB(true);
    }
    SetSignIsVisible(false);
}

// ---- the product ----

bool AnimalController::ReadyToCollect() const {
    // A cash bonus counts as ready at once, whatever the timer says and even without Loot.
    // Otherwise the cycle must have fully passed: collected at 12:00:00 with a cycle of 90
    // seconds, it is ready just after 12:01:30. Without a world the cycle falls back to one
    // second.
    if (CashBonus > HugeNumber(0)) return true;
    if (!Loot) return false;
    const WorldController* worlds = WorldController::Instance();
    const World* world = worlds ? worlds->CurrentWorld() : nullptr;
    const double cycle = world ? world->GetCropDropGenericTime(*Loot) : 1.0;
    return LastCollected.AddSeconds(cycle) < engine::DateTime::Now();
}

// Empty without Loot, the present time when ready, and otherwise the end of the running cycle. The
// sum is the same as in ReadyToCollect, so change both together.
std::optional<engine::DateTime> AnimalController::GetETA() const {
    if (!Loot) return std::nullopt;
    if (ReadyToCollect()) return engine::DateTime::Now();
    const WorldController* worlds = WorldController::Instance();
    const World* world = worlds ? worlds->CurrentWorld() : nullptr;
    return LastCollected.AddSeconds(world ? world->GetCropDropGenericTime(*Loot) : 1.0);
}

// Finds the record by the game object's name within the current world, or adds one. Two animals of
// the same name in a world would share a record, and a renamed one would start afresh. The result
// is null for passing-by animals and when no world is loaded, so callers must check it.
std::shared_ptr<AnimalSave> AnimalController::SpecificSaveThisAnimalSave() {
    if (IsPassingByAnimal) return nullptr;
    auto save = GameController::GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (!world) return nullptr;
    // A reloaded save holds other records: look again.
    if (_thisAnimalSave && _saveOwner.lock() == std::static_pointer_cast<void>(world)) return _thisAnimalSave;
    _saveOwner = world;
    const std::string& name = gameObject()->Name();
    for (const auto& record : world->Animals)
        if (record && record->Name == name) return _thisAnimalSave = record;
    // The earliest possible time puts the last collection far in the past, so a new animal with
    // Loot is ready from the start.
    _thisAnimalSave = std::make_shared<AnimalSave>(name, engine::DateTime::MinValue());
    world->Animals.push_back(_thisAnimalSave);
    return _thisAnimalSave;
}

void AnimalController::UpdateSave() {
    auto record = SpecificSaveThisAnimalSave();
    if (!record) return;
    record->LastCollectTime = LastCollected;
    if (GameController* game = GameController::Instance()) game->SaveGame();
}

// Starts a collection. The position is read now, so the product falls where the animal stood even
// if it moves during the delay. After the delay it pays either the cash bonus or the product, not
// both.
void AnimalController::DropLoot(float delay, engine::Transform* fromTransform, bool forceMax) {
    const Vector3 from = (fromTransform ? fromTransform : transform())->Position();
    // Not ready any more from now on, so it is not caught twice; the record follows the drop.
    const engine::DateTime collected = engine::DateTime::Now();
    LastCollected = collected;
    engine::Ref<AnimalController> self(this);
    engine::Tweens::DelayedCall(delay, [self, from, forceMax] {
        AnimalController* a = self.Get();
        if (!a) return;
        if (a->CashBonus > HugeNumber(0)) {
            a->CollectAdUX();
            a->CashBonus = HugeNumber(0);
            return;
        }
        // Credited, then saved with the collection, then shown: no save holds one without
        // the other.
        a->SpawnLoot(from, forceMax);
    }).SetLink(gameObject());
    if (!Loot) return;
    const std::string& name = Loot->cropName;
    auto count = [](int (*get)(), void (*set)(int), std::string_view event) {
        // The event carries the count before this collection: with 4 stored, 5 is written back and
        // 4 is sent.
        const int n = get();
        set(n + 1);
        AnalysticController::OnInGame(event, n);
    };
    // Matched on the crop's name as text, so renaming a crop in the data would silently end its
    // count. Other products are not counted.
    if (name == "Egg") count(&AnalysticController::EggAmount, &AnalysticController::SetEggAmount, AnalysticController::EggEventName);
    else if (name == "Milk")
        count(&AnalysticController::MilkAmount, &AnalysticController::SetMilkAmount, AnalysticController::MilkEventName);
    else if (name == "Wool")
        count(&AnalysticController::WoolAmount, &AnalysticController::SetWoolAmount, AnalysticController::WoolEventName);
}

// Turns the product into units, credits them and then shows them. Without Loot it still saves the
// time of collection.
void AnimalController::SpawnLoot(const Vector3& from, bool forceMax) {
    if (!Loot) {
        UpdateSave();
        return;
    }
    auto save = GameController::GameSave();
    // A multiplier below 1 in the save is raised to 1, so it can't wipe out the product. The
    // product is worked out in 64 bits and clamped before it becomes an int: a base of 3 with a
    // multiplier of 2 gives 6 units.
    const long long multiplier = std::max(1, save ? save->AnimalLootMultiplier : 1);
    const long long base = forceMax ? Loot->DropAmount.Max : Loot->DropAmount.GetRandom();
    const int units = static_cast<int>(std::clamp<long long>(base * multiplier, 0, std::numeric_limits<int>::max()));
    GameController* game = GameController::Instance();
    if (game && units > 0) {
        game->AddToInventory(Loot, units, false);
        game->UpdateCropsSave();
    }
    UpdateSave();
    // The show: one pick-up a unit, up to a handful; the units beyond the base are the bonus.
    const int shown = std::min(units, Drop::MaxShownDrops);
    FarmSoundManager* sound = FarmSoundManager::Instance();
    for (int i = 0; i < shown; ++i) {
        // The inventory is already credited, so a pick-up that can't be made is skipped without
        // loss to the player.
        Drop* drop = Drop::Spawn(Loot, from, i > base);
        if (!drop) continue;
        engine::Ref<Drop> ref(drop);
        const float heading = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        const float distance = engine::Random::Range(1.75f, 3.25f);
        // Lands on a ring around the source, between 1.75 and 3.25 units away and at height 0, so
        // the pick-ups spread out instead of piling up.
        const Vector3 landing = Vector3(from.x, 0, from.z) + Vector3(std::sin(heading), 0, std::cos(heading)) * distance;
        Drop::Bounce(drop->transform(), landing, [ref] {
            if (Drop* d = ref.Get()) d->Collect(0.2f, 0);
        });
        if (sound) {
            const float pitch = engine::Random::Range(0.8f, 1.2f);
            // Each sound starts a tenth of a second after the one before, the third at 0.2
            // seconds, so they are heard as a series.
            engine::Tweens::DelayedCall(0.1f * static_cast<float>(i), [pitch] {
                if (FarmSoundManager* s = FarmSoundManager::Instance()) s->Play("CropPlop", true, 1, pitch);
            });
        }
    }
}

// A catch that opens a mini-game does not touch LastCollected; that happens through this call, so
// the product stays ready until the game is completed.
void AnimalController::OnMiniGameCompleted() { DropLoot(1, nullptr, false); }

// ---- being touched, fleeing, caught ----

void AnimalController::Interact(engine::Ref<engine::GameObject> sender) {
    if (State == StateMachine::None) return;
    engine::GameObject* go = sender.Get();
    HumanController* human = go ? go->GetComponent<HumanController>() : nullptr;
    if (!human || !human->IsMoving()) return;
    _foe = engine::Ref<HumanController>(human);
    Flee(dynamic_cast<PlayerController*>(human) != nullptr);
}

// Refused during a flight, a celebration or an ad. The walk is stopped before the body is
// released, because a running path tween would keep pulling the transform back. The flight timer
// is not set here but in Init and StopFleeing, ready for the next run.
void AnimalController::Flee(bool fromHuman) {
    if (_preventFleeing || State == StateMachine::Fleeing || State == StateMachine::Celebrating) return;
    if (fromHuman && !IsPassingByAnimal) Scream();
    State = StateMachine::Fleeing;
    _roamingTween.Kill();
    _roamingTween = {};
    if (engine::Animator* a = Animator.Get()) a->CrossFade("Run", 0.2f);
    SwitchRB(false);
}

void AnimalController::StopFleeing() {
    if (engine::Animator* a = Animator.Get()) a->CrossFade("Idle A", 0.2f);
    State = StateMachine::Idle;
    SwitchRB(true);
    _fleeTimer = FLEE_TIME;
}

// Tweens move the transform while the body is kinematic, so the body is given the transform's pose
// at each switch. Clearing both velocities keeps an old push from carrying over. Does nothing
// until Init has found the body.
void AnimalController::SwitchRB(bool toKinematic) {
    engine::Rigidbody* body = _rb.Get();
    if (!body) return;
    body->IsKinematic = toKinematic;
    body->UseGravity = !toKinematic;
    body->SetPosition(transform()->Position());
    body->SetRotation(transform()->Rotation());
    body->Velocity = Vector3::Zero();
    body->AngularVelocity = Vector3::Zero();
}

void AnimalController::StartMiniGame() {
    if (::MiniGame* game = ::MiniGame::Instantiate(MiniGame, *gameObject())) game->StartMiniGame(this, true);
}

// Update has no case for Celebrating, so no timer runs and no path is chosen until the delay puts
// the animal back to Idle.
void AnimalController::Celebrate(float duration) {
    if (engine::Animator* a = Animator.Get()) a->Play("Jump");
    State = StateMachine::Celebrating;
    engine::Ref<AnimalController> self(this);
    engine::Tweens::DelayedCall(duration, [self] {
        AnimalController* a = self.Get();
        if (!a) return;
        a->State = StateMachine::Idle;
        if (engine::Animator* anim = a->Animator.Get()) anim->CrossFade("Idle A", 0.2f);
    }).SetLink(gameObject());
}

void AnimalController::Scream() {
    // A name of blanks or an empty one means the animal has no scream.
    if (AnimalScream.find_first_not_of(" \t") == std::string::npos) return;
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce(AnimalScream, false, 1, 1, 7);
}

void AnimalController::CheckOutOfBound() {
    const Vector3 p = transform()->Position();
    engine::RaycastHit hit;
    // The ray starts at height 5, above the animal, so ground slightly higher than its feet is
    // found too. A hit eases it to the ground's height; a miss sends it home, body included, so
    // that the two stay together.
    if (engine::Physics::Raycast(Vector3(p.x, 5, p.z), Vector3(0, -1, 0), hit, 100, engine::LayerMask::Of(WorldLayers::Ground))) {
        engine::TransformTweens::MoveY(transform(), hit.point.y, 0.2f).SetEase(engine::Ease::InOutQuad).SetLink(gameObject());
        return;
    }
    transform()->SetPosition(_spawnPosition);
    if (engine::Rigidbody* body = _rb.Get()) body->SetPosition(_spawnPosition);
}

// With a mini-game the animal is brought to a halt and the product waits for OnMiniGameCompleted.
// Without one the product drops at once and the animal goes on fleeing.
void AnimalController::Catch() {
    // A game that cannot be made leaves the catch a plain one: the product still falls.
    ::MiniGame* game = HasMiniGame() ? ::MiniGame::Instantiate(MiniGame, *gameObject()) : nullptr;
    if (game) {
        game->StartMiniGame(this, true);
        SwitchRB(true);
        State = StateMachine::Idle;
    } else {
        DropLoot(0, nullptr, false);
        GameController::TriggerHaptics(HapticKind::ImpactMedium);
    }
}

// Checks for removal first, then advances the current state, then picks a new path if the pause is
// over, and last brings the sign up to date.
void AnimalController::Update() {
    if (IsPassingByAnimal && _canBeDestroyed && _isRegistered) {
        const engine::Renderer* r = _renderer.Get();
        if (!r || !r->IsVisible()) {
            DestroyPassingBy();
            return;
        }
    }
    const float dt = engine::Time::DeltaTime();
    switch (State) {
        // The pause runs at half speed while eating, so 4 seconds on the timer last 8.
        case StateMachine::MunchPeck: _decisionTimer -= dt * 0.5f; break;
        case StateMachine::Fleeing: {
            GameController* game = GameController::Instance();
            PlayerController* player = game ? game->Player.Get() : nullptr;
            HumanController* foe = _foe.Get();
            // If the one who startled it no longer exists, the animal runs from the player
            // instead.
            if (!foe) foe = player;
            engine::Rigidbody* body = _rb.Get();
            if (!foe || !body) {
                StopFleeing();
                break;
            }
            const Vector3 away = Flat(body->Position() - foe->transform()->Position());
            const float sqr = away.SqrMagnitude();
            // At exactly the same spot there is no direction to run in, so the move is left out
            // for this frame.
            if (sqr > 0) {
                body->MovePosition(body->Position() + away.Normalized() * dt * Speed);
                // Flee stops the path, but the turns started at waypoints are separate tweens on
                // the same transform and would fight the rotation set below.
                engine::Tweens::Kill(transform());
                const float yaw = transform()->EulerAngles().y;
                // Turns at 45 degrees a second per unit of Speed, counted as at least 5.5: Speed 2
                // gives 247.5 degrees a second and Speed 8 gives 360.
                const float next = engine::Mathf::MoveTowardsAngle(yaw, YawOf(away), 45 * std::max(5.5f, Speed) * dt);
                body->MoveRotation(engine::Quaternion::Euler(0, next, 0));
            }
            _fleeTimer -= dt;
            // A foe equal to the player is not null here, so game and player can be used below
            // without a check. DetectionRadius is held against the squared distance: a value of 9
            // reaches 3 units. The cooldown applies to the product, while a cash bonus needs no
            // other collection to be under way.
            if (foe == player && GameController::IsInNormalGameplay() && GameController::MiniGamesEnabled &&
                sqr < DetectionRadius &&
                ((CashBonus > HugeNumber(0) && !_collectingPassingBy) ||
                 (ReadyToCollect() && engine::Time::Now() >= player->LastMiniGameCompleted + game->MiniGameCooldownSec))) {
                Catch();
                // This path returns before the sign update at the end of Update, so it is done
                // here.
                SetSignIsVisible(ReadyToCollect());
                return;
            }
            // The distance is squared, so 100 means 10 units away.
            if (_fleeTimer < 0 || sqr > 100) StopFleeing();
            break;
        }
        case StateMachine::Idle: _decisionTimer -= dt; break;
        default: break;
    }
    if ((State == StateMachine::Idle || State == StateMachine::MunchPeck) && _decisionTimer <= 0 && !IsStatic) {
        FindPath();
        State = StateMachine::Walking;
        _decisionTimer = DecisionTime;
    }
    SetSignIsVisible(ReadyToCollect());
}

// ---- roaming ----

bool AnimalController::FreeAt(const Vector3& point, float radius, engine::LayerMask mask) const {
    for (engine::Collider* c : engine::Physics::OverlapSphere(point, radius, mask, engine::QueryTriggerInteraction::Collide))
        if (!c->transform()->IsChildOf(transform())) return false;
    return true;
}

// Builds a chain of free points from the present position and walks it with a tween. A rejected
// point is skipped and the next try starts again from the last accepted one, so the path can come
// out shorter than planned.
void AnimalController::FindPath() {
    _points.clear();
    const Vector3 start = transform()->Position();
    _points.push_back(start);
    const float first = engine::Random::Range(0.0f, 360.0f);
    Vector3 dir = Turned(Vector3(0, 0, 1), first);
    auto nextDir = [this, &dir](bool firstStep) {
        // Each turn is relative to the previous direction, also when that try was rejected, so the
        // path bends by at most ViewAngle at a time and a blocked animal gradually looks
        // elsewhere.
        if (!firstStep) dir = Turned(dir, engine::Random::Range(-ViewAngle, ViewAngle));
        return dir;
    };
    const engine::LayerMask zones = Layers({WorldLayers::FieldZone, WorldLayers::Interaction});
    const engine::LayerMask walls = Layers({engine::LayerMask::NameToLayer("Default"), WorldLayers::Bound, WorldLayers::AnimalBound});
    // Standing in a field or interaction zone, it first has to get out. It makes up to five longer
    // tries that mind walls alone, since the zone itself would reject each point inside it, and
    // stops as soon as its last point is clear.
    if (!FreeAt(start, 0.2f, zones)) {
        for (int i = 0; i < 5; ++i) {
            const Vector3 p = _points.back() + nextDir(i == 0) * engine::Random::Range(StepsLength, 4 * StepsLength);
            if (FreeAt(p, 0.8f * EntityRadius, walls)) _points.push_back(p);
            if (FreeAt(_points.back(), 0.8f * EntityRadius, zones)) break;
        }
    } else {
        const int steps = engine::Random::Range(2, 6);
        for (int i = 0; i < steps; ++i) {
            const Vector3 p = _points.back() + nextDir(i == 0) * StepsLength;
            if (FreeAt(p, EntityRadius, _layerMask)) _points.push_back(p);
        }
    }
    float length = 0;
    for (size_t i = 1; i < _points.size(); ++i) length += (_points[i] - _points[i - 1]).Magnitude();
    if (engine::Animator* a = Animator.Get()) a->CrossFade("Walk", 0.2f);
    _waypointOffset = 0;
    // Nothing to walk, or no speed to divide by in the duration below, so the path is closed
    // without a tween.
    if (_points.size() < 2 || Speed <= 0) {
        OnPathEnd();
        return;
    }
    // The start stays in _points for working out headings but is left out here, as the animal is
    // already there.
    std::vector<Vector3> waypoints(_points.begin() + 1, _points.end());
    engine::Ref<AnimalController> self(this);
    // Walking goes at a tenth of Speed: 6 units at Speed 2 take 30 seconds, while fleeing covers 2
    // units a second.
    _roamingTween = engine::TransformTweens::Path(transform(), waypoints, length / (Speed * 0.1f))
                        .SetEase(engine::Ease::Linear)
                        .SetLink(gameObject())
                        .OnWaypointChange([self](int index) {
                            AnimalController* a = self.Get();
                            if (!a) return;
                            const int frame = engine::Time::FrameCount();
                            // Several waypoint changes can arrive in one frame, and each extra one
                            // shifts the later indices back by one. If 0 and 1 come together, both
                            // turn towards the first leg, and 2 then uses the second.
                            if (frame == a->_lastFrameWaypointIdxChanged) ++a->_waypointOffset;
                            a->_lastFrameWaypointIdxChanged = frame;
                            const int from = index - a->_waypointOffset;
                            if (from < 0 || from + 1 >= static_cast<int>(a->_points.size())) return;
                            const Vector3 seg = Flat(a->_points[from + 1] - a->_points[from]);
                            if (seg.SqrMagnitude() <= 0) return;
                            engine::TransformTweens::Rotate(a->transform(), Vector3(0, YawOf(seg), 0), 10 / a->Speed)
                                .SetLink(a->gameObject());
                        })
                        .OnComplete([self] {
                            if (AnimalController* a = self.Get()) a->OnPathEnd();
                        });
}

void AnimalController::OnPathEnd() {
    // About one time in five the animal eats instead of standing idle, which also makes its next
    // pause longer.
    const bool munch = engine::Random::Value() >= 0.8f;
    if (gameObject()->activeInHierarchy())
        if (engine::Animator* a = Animator.Get()) a->CrossFade(munch ? "Munch/Peck" : "Idle A", 0.2f);
    State = munch ? StateMachine::MunchPeck : StateMachine::Idle;
    _roamingTween = {};
    if (engine::Rigidbody* body = _rb.Get()) {
        body->Velocity = Vector3::Zero();
        body->AngularVelocity = Vector3::Zero();
    }
    CheckOutOfBound();
}

// ---- sign and passing-by animals ----

void AnimalController::SetSignIsVisible(bool visible) {
    // Called each frame from Update, so it acts on changes alone. The flag is set before the sign
    // is made; if none can be made, it is not tried again until the state changes.
    if (visible == _signIsVisible) return;
    _signIsVisible = visible;
    if (!visible) {
        FieldSign::Remove(_sign);
        return;
    }
    FieldSign* sign = FieldSign::Spawn(SignPrefab);
    if (sign) sign->Init(*this);
    _sign = engine::Ref<FieldSign>(sign);
}

void AnimalController::DestroyPassingBy() {
    // The registered mark is cleared before Destroy, so when OnDisable calls in here again it
    // returns at this line and the count goes down once.
    if (!IsPassingByAnimal || !_isRegistered || !_canBeDestroyed) return;
    FieldSign::Remove(_sign);
    _isRegistered = false;
    engine::Object::Destroy(gameObject());
    --_passingbyAnimals;
}

// Offers the bonus through an ad prompt and holds the animal still until the answer. Fleeing is
// blocked before StopFleeing, and a triple pause keeps it from wandering off.
void AnimalController::CollectAdUX() {
    _preventFleeing = true;
    _collectingPassingBy = true;
    StopFleeing();
    _decisionTimer = 3 * DecisionTime;
    // Copied, because DropLoot clears CashBonus when this returns, and the answer may come later
    // than that.
    const HugeNumber bonus = CashBonus;
    Scream();
    GameController* game = GameController::Instance();
    engine::Ref<AnimalController> self(this);
    auto done = [self, bonus](bool success) {
        AnimalController* a = self.Get();
        if (!a) {
            _collectingPassingBy = false;
            return;
        }
        // Pays after a quarter of a second if the answer was yes, then lets the animal run 0.2
        // seconds later. It also runs after a no, without coins.
        engine::Tweens::DelayedCall(0.25f, [self, bonus, success] {
            AnimalController* an = self.Get();
            if (!an) return;
            if (success) an->SpawnCoins(bonus);
            engine::Tweens::DelayedCall(0.2f, [self] {
                if (AnimalController* x = self.Get()) {
                    x->_preventFleeing = false;
                    _collectingPassingBy = false;
                    x->Flee(false);
                }
            }).SetLink(an->gameObject());
        }).SetLink(a->gameObject());
    };
    if (game) game->ShowAdUX(true, "+" + bonus.ToString(), "sign_zozi", done, "level_win");
    else done(false);
}

void AnimalController::SpawnCoins(const HugeNumber& bonus) {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("Money", true, 1, 1);
    const Vector3 at = transform()->Position();
    if (UIController* ui = UIController::Instance()) ui->SpawnPoppingText("+" + bonus.ToString(), at + Vector3(0, 1, 0));
    // Paid now, whole; the coins only show it.
    if (GameController* game = GameController::Instance()) game->AddMoney(bonus);
    const Vector3 from(at.x, 0, at.z);
    for (int i = 0; i < 20; ++i) {
        engine::GameObject* made = CoinDrop.Instantiate(nullptr);
        ::CoinDrop* coin = made ? made->GetComponent<::CoinDrop>() : nullptr;
        if (!coin) {
            if (made) engine::Object::Destroy(made);
            // Giving up here costs no money, since the bonus was added before the loop; just the
            // coins are missing.
            return;
        }
        made->transform()->SetPosition(from);
        const float heading = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        const Vector3 landing = from + Vector3(std::sin(heading), 0, std::cos(heading)) * engine::Random::Range(1.75f, 3.25f);
        engine::Ref<::CoinDrop> ref(coin);
        Drop::Bounce(made->transform(), landing, [ref] {
            if (::CoinDrop* c = ref.Get()) c->Collect(0.4f);
        });
    }
}
