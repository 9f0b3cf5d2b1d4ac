/*
 * Runs one crop cell through its cycle. Interact adds up contact time and, while the cell is in
 * the same state as its field, calls Upgrade once the crop's timer for that state is reached.
 * Upgrade chooses a shown or an instant change, and ChangeState carries it out: state, word to the
 * field, ground colour, plant, and the harvest on the return to Seed. SpawnDrops throws the
 * pick-ups. BindToField has to come first, since Interact does nothing without a field and its
 * crop. The haptic and rare-drop stamps are static, so one cell's tap or rare find holds back the
 * others.
 */
#include "world/FieldCell.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "actors/PlayerController.h"
#include "actors/WorkerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProperty.h"
#include "engine/scene/GameObject.h"
#include "ui/TutoManager.h"
#include "world/Drop.h"
#include "actors/StuffMover.h"
#include "world/Grower.h"
#include "world/SpriteDrop.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace {
engine::Transform* DropParent() {
    WorldController* wc = WorldController::Instance();
    return wc ? wc->transform() : nullptr;
}

// Falls back to fixed browns while there is no current world, so a cell can be coloured before one
// is set.
engine::Color WorldColor(bool wet) {
    WorldController* wc = WorldController::Instance();
    World* w = wc ? wc->CurrentWorld() : nullptr;
    if (!w) return wet ? engine::Color(0.45f, 0.3f, 0.2f, 1) : engine::Color(0.75f, 0.6f, 0.4f, 1);
    return wet ? w->FieldCellWetColor : w->FieldCellDryColor;
}

// An offset of exactly the given length in a random direction, at the given height: distance 2 at
// a yaw of 90 degrees gives (2, height, 0).
Vector3 OnGround(float distance, float height) {
    const float yaw = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    return Vector3(std::sin(yaw) * distance, height, std::cos(yaw) * distance);
}

// A light tap for the hand at work, at most one each tenth of a second across all cells.
void SelectionHaptic(float& last) {
    if (engine::Time::Now() - last <= 0.1f) return;
    GameController::TriggerHaptics(HapticKind::SelectionChange);
    last = engine::Time::Now();
}

bool IsPlayer(const HumanController* entity) { return dynamic_cast<const PlayerController*>(entity) != nullptr; }
WorkerController* AsWorker(HumanController* entity) { return dynamic_cast<WorkerController*>(entity); }

// Compares bit patterns, not values: 0 and -0 count as different, which costs one needless write
// at worst, and a NaN equals itself.
bool SameBits(const engine::Color& a, const engine::Color& b) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return bits(a.r) == bits(b.r) && bits(a.g) == bits(b.g) && bits(a.b) == bits(b.b) && bits(a.a) == bits(b.a);
}

bool TutorialRunning() {
    TutoManager* tutorial = TutoManager::Instance();
    return tutorial && tutorial->IsInTutorial();
}
}  // namespace

// Makes the field this cell's parent and enlists the cell there once, however often it is bound.
// The list of a field it was bound to before is not touched here.
void FieldCell::BindToField(Field& field) {
    _field = &field;
    if (field.Crop) gameObject()->SetName("FieldCell" + field.Crop->cropName);
    // A cell never bound is in no field's list: a patch of hundreds of fresh cells is not
    // searched once per cell.
    if (_everBound)
        for (const auto& c : field.FieldCells)
            if (c.Get() == this) return;
    _everBound = true;
    field.FieldCells.emplace_back(this);
}

// Resets only the work time and the ground; state and plant stay. The tween is killed first, or it
// would paint over the dry colour on its next step.
void FieldCell::Init() {
    _timer = 0;
    _cellColorTween.Kill();
    SetGroundColor(WorldColor(false));
}

// A cell without a renderer counts as off screen, so its work takes the instant path in Upgrade.
bool FieldCell::IsOnScreen() const {
    engine::MeshRenderer* r = FieldRoot.Get();
    return r && r->IsVisible();
}

engine::Color FieldCell::GroundColor() const {
    engine::MeshRenderer* r = FieldRoot.Get();
    return r ? r->PropertyBlock().GetColor(engine::ShaderProperty::kColor) : engine::Color::White();
}

void FieldCell::SetGroundColor(const engine::Color& c) {
    engine::MeshRenderer* r = FieldRoot.Get();
    if (!r) return;
    // A fresh cell is coloured dry twice (reset, then its first state): the block already
    // holding exactly this colour is left as it is.
    if (const engine::Color* now = r->PropertyBlock().FindColor(engine::ShaderProperty::kColor);
        now && SameBits(*now, c))
        return;
    // Works on a copy of the whole block, so that other properties set on the renderer survive the
    // colour change.
    engine::MaterialPropertyBlock block = r->PropertyBlock();
    block.SetColor(engine::ShaderProperty::kColor, c);
    r->SetPropertyBlock(block);
}

// Only one ground tween runs at a time: a second would fight the first over the same colour. The
// callbacks hold a weak handle, not this, because the cell may go before the tween ends.
void FieldCell::TweenGroundColor(const engine::Color& to, float duration, float delay) {
    _cellColorTween.Kill();
    engine::Ref<FieldCell> self(this);
    _cellColorTween = engine::Tween::To<engine::Color>(
                          [self] { return self ? self->GroundColor() : engine::Color::White(); },
                          [self](engine::Color c) {
                              if (self) self->SetGroundColor(c);
                          },
                          to, duration)
                          .SetEase(engine::Ease::Linear)
                          .SetDelay(delay)
                          .SetLink(gameObject());
}

void FieldCell::Interact(engine::Ref<engine::GameObject> sender) {
    Field* field = _field.Get();
    if (!field || !field->Crop) return;
    HumanController* actor = sender ? sender->GetComponent<HumanController>() : nullptr;
    const int s = static_cast<int>(_state);
    // The timer is tested before this step's time is added, so a timer of 0 moves the cell on at
    // first contact. A cell whose state differs from its field's keeps gathering time, and may
    // move on in the first step after the two agree. The test for s >= 0 keeps Null (-1) from
    // indexing Timers.
    if (_state == field->FieldState() && s >= 0 && _timer >= field->Crop->Timers[static_cast<size_t>(s)]) Upgrade(actor);
    _timer += engine::Time::DeltaTime();
}

// On screen the change is animated and a harvest throws pick-ups, except in a mini game, where
// spawn is false.
void FieldCell::Upgrade(HumanController* entity) {
    const Field::State next = Field::NextState(_state);
    GameController* game = GameController::Instance();
    if (IsOnScreen()) {
        const bool inMiniGame = game && game->IsInMiniGame;
        ChangeState(next, true, !inMiniGame, entity, false, false);
        return;
    }
    // Off screen there is no show: a player's harvest goes straight into the inventory.
    Field* field = _field.Get();
    // Seed follows Harvest, (2 + 1) % 3 = 0, so this is the harvest step. It must pay here: the
    // ChangeState call below passes spawn as false, and that branch pays only workers.
    if (next == Field::State::Seed && IsPlayer(entity) && field && field->Crop && game) {
        const int n = field->Crop->DropAmount.GetRandom();
        if (n > 0) {
            game->AddToInventory(field->Crop, n, false);
            game->UpdateCropsSave();
        }
    }
    ChangeState(next, true, false, entity, true, false);
}

// The one place where the state changes. With init set, the field is not told and the growing
// sound stays silent; with instant set, colours and growth jump to their end and no particles
// play. The work timer restarts at 0 in every case.
void FieldCell::ChangeState(Field::State newState, bool playParticles, bool spawn, HumanController* entity,
                            bool instant, bool init) {
    Field* field = _field.Get();
    _timer = 0;
    _state = newState;
    if (newState == Field::State::Harvest) ++_timesRipe;
    // Only a set-up call dries the ground here. In play, a cell going from Seed to Water keeps its
    // colour and any drying tween still running.
    if (newState == Field::State::Water && init) SetGroundColor(WorldColor(false));
    const bool byPlayer = IsPlayer(entity);
    // The field is told after _state is set, so that it reads the new state from this cell, and
    // before the plant is swapped.
    if (!init && field) field->OnCellStateChanged(*this, byPlayer);
    if (engine::GameObject* old = _currentCropObject.Get()) engine::Object::Destroy(old);
    _currentCropObject.Reset();
    if (engine::GameObject* fx = ChangeStateParticles.Get()) {
        const bool show = playParticles && !instant;
        fx->SetActive(show);
        if (show)
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    if (!field || !field->Crop) return;
    const std::shared_ptr<CropData>& crop = field->Crop;

    if (newState == Field::State::Water || newState == Field::State::Harvest) {
        if (byPlayer) SelectionHaptic(_lastHaptics);
        if (newState == Field::State::Harvest) {
            _cellColorTween.Kill();
            if (instant) SetGroundColor(WorldColor(true));
            else TweenGroundColor(WorldColor(true), 1, 0);
            if (!init && byPlayer)
                if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play("PlantGrowing", false, 0.15f, 1);
        }
        // Prefabs holds no entry for Seed: Water (1) uses index 0 and Harvest (2) index 1. A crop
        // with a shorter list shows no plant for that state.
        const size_t index = static_cast<size_t>(static_cast<int>(newState) - 1);
        if (index < crop->Prefabs.size() && crop->Prefabs[index].IsSet() && PlantRoot) {
            engine::GameObject* plant = crop->Prefabs[index].Instantiate(PlantRoot.Get());
            if (plant) {
                plant->transform()->SetLocalPosition(Vector3::Zero());
                float yaw;
                const GameController* game = GameController::Instance();
                if (game && game->RandomRotEachStateOfPlant) {
                    yaw = engine::Random::Range(0.0f, 360.0f);
                } else {
                    // The zero vector means no yaw has been rolled yet. The range starts at 0.001
                    // so that a rolled yaw cannot be mistaken for it; the seedling and the ripe
                    // plant then face the same way.
                    if (_lastPlantRotation == Vector3::Zero()) _lastPlantRotation = Vector3(0, engine::Random::Range(0.001f, 360.0f), 0);
                    yaw = _lastPlantRotation.y;
                }
                plant->transform()->SetLocalEulerAngles(Vector3(0, yaw, 0));
                // A swaying crop stands in its sway rig; the rig goes with the plant.
                engine::GameObject* shown = plant;
                if (auto* mover = plant->GetComponent<StuffMover>())
                    if (engine::Transform* rig = mover->Init()) shown = rig->gameObject();
                for (Grower* g : plant->GetComponentsInChildren<Grower>(true)) g->Grow(instant);
                _currentCropObject = shown;
            }
        }
        return;
    }

    // Seed: a harvest, or a reset.
    _cellColorTween.Kill();
    if (instant) {
        SetGroundColor(WorldColor(false));
    } else {
        // The ground waits 1 before it starts to dry, so with DryingDuration at its default of 5
        // it is fully dry 6 after the harvest.
        TweenGroundColor(WorldColor(false), DryingDuration, 1);
        if (playParticles && crop->DestroyFX.IsSet() && PlantRoot) {
            // The effect hangs under the world controller, not the cell, and takes itself away
            // through the timed Destroy.
            if (engine::GameObject* fx = crop->DestroyFX.Instantiate(DropParent())) {
                fx->transform()->SetPosition(PlantRoot->Position());
                engine::Object::Destroy(fx, 3);
            }
        }
    }
    if (spawn) {
        SpawnDrops(entity);
    } else if (WorkerController* worker = AsWorker(entity)) {
        // Without pick-ups a worker's share goes straight into the purse, and the arrival is
        // reported at once instead of when a drop lands.
        worker->IncreasePurseQuantity(crop->DropAmount.GetRandom());
        worker->OnDropAddedToPurse();
    }
}

// Rolls the yield once and shows it as bouncing drops. A worker's purse gets the full amount up
// front, so its drops are only for show; a player's drops carry the amount and hand it over in
// Collect.
void FieldCell::SpawnDrops(HumanController* entity) {
    Field* field = _field.Get();
    GameController* game = GameController::Instance();
    if (!field || !field->Crop || !PlantRoot || !game) return;
    const std::shared_ptr<CropData> crop = field->Crop;
    const int n = crop->DropAmount.GetRandom();
    WorkerController* worker = AsWorker(entity);
    if (worker) {
        worker->IncreasePurseQuantity(n);
    } else {
        SelectionHaptic(_lastHaptics);
        if (FarmSoundManager* sound = FarmSoundManager::Instance())
            sound->PlayOnce("CropPlop", true, 0.8f, engine::Random::Range(0.8f, 1.2f), 0.1f);
    }
    if (n <= 0) return;
    const Vector3 origin = PlantRoot->Position();
    // Weak handles, because the worker may be gone by the time a drop lands.
    engine::Ref<engine::Transform> collectRoot(worker ? worker->CollectRoot.Get() : nullptr);
    engine::Ref<WorkerController> workerRef(worker);
    const PlayerController* player = game->Player.Get();
    // However much a cell gives, a handful of pick-ups shows it: each carries its share, and
    // together they carry all of it.
    const int shown = std::min(n, Drop::MaxShownDrops);
    for (int unit = 0; unit < shown; ++unit) {
        // Spreads the remainder over the first drops: 17 units over 5 drops give 4, 4, 3, 3, 3. As
        // shown never exceeds n, each share is at least 1.
        const int value = n / shown + (unit < n % shown ? 1 : 0);
        // Rolled for each shown drop: a DropBonusMultiplier of 3 gives a chance of 3 / 30, one in
        // ten. The stamp set below then blocks further rare drops until the interval has passed.
        const bool rare = !worker && GameController::ShouldMonetize() && !TutorialRunning() &&
                          engine::Random::Value() < game->DropBonusMultiplier / 30.0f &&
                          (engine::DateTime::Now() - _lastRareDrop).TotalMinutes() > game->RareDropIntervalMinutes;
        bool replaced = false;
        if (rare) {
            _lastRareDrop = engine::DateTime::Now();
            const float r = engine::Random::Value();
            const bool superFarmer = player && player->IsSuperFarmer;
            // A player who is not yet a super farmer gets the SuperFarmerDrops list with a chance
            // of half GoldenToolMultiplier; a super farmer's item comes from RareDrops.
            const auto& list = (!superFarmer && engine::Random::Value() < game->GoldenToolMultiplier * 0.5f)
                                   ? game->SuperFarmerDrops
                                   : game->RareDrops;
            if (!list.empty()) {
                // Squaring r favours the front of the list, so its order sets the odds. With 5
                // entries, r = 0.5 gives 0.25 * 4 = index 1, and the last entry needs r of about
                // 0.94.
                const size_t index = static_cast<size_t>(std::lround(r * r * static_cast<float>(list.size() - 1)));
                engine::GameObject* item = list[index].Instantiate(DropParent());
                GameController::TriggerHaptics(HapticKind::ImpactMedium);
                if (item) {
                    item->transform()->SetPosition(origin);
                    Vector3 landing;
                    const int ground = engine::LayerMask::NameToLayer("Ground");
                    // Looks for a landing point with ground below it; after 15 misses the last
                    // point tried is used.
                    for (int attempt = 0; attempt < 15; ++attempt) {
                        landing = origin + OnGround(engine::Random::Range(3.0f, 4.0f), 0.4f);
                        if (ground >= 0 &&
                            engine::Physics::Raycast(landing, Vector3(0, -1, 0), 1000, engine::LayerMask::Of(ground)))
                            break;
                    }
                    Drop::Bounce(item->transform(), landing, nullptr);
                    replaced = true;
                }
            }
            // The rare item takes one unit's place; the rest of the share still drops.
            if (replaced && value <= 1) continue;
        }
        Drop* drop = Drop::Spawn(crop, origin);
        if (!drop) continue;
        engine::Transform* t = drop->transform();
        const Vector3 landing = origin + OnGround(engine::Random::Range(1.75f, 3.25f), 0.25f);
        t->SetLocalScale(Vector3::One() * crop->DropSpriteScale);
        engine::Ref<Drop> dropRef(drop);
        // The rare item stands for one unit, so a share of 4 leaves 3 on this drop.
        const int carried = replaced ? value - 1 : value;
        Drop::Bounce(t, landing, [dropRef, byWorker = worker != nullptr, collectRoot, workerRef, carried] {
            Drop* d = dropRef.Get();
            if (!d) return;
            if (!byWorker) {
                d->Collect(0.2f, carried);
                return;
            }
            // Only the arrival is reported here; the purse was filled before the loop, and adding
            // the amount again would count it twice.
            d->Attract(collectRoot, [workerRef] {
                if (WorkerController* w = workerRef.Get()) w->OnDropAddedToPurse();
            });
        });
    }
}
