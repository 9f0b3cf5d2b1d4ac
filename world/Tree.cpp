/*
 * Keeps a fruit tree in step with the wall clock and turns its fruits into inventory. The state
 * behind it is a pair, the share of fruit at the last check-in and the time of it, from which the
 * present share is worked out; Update shows or hides slots to match. During the shaking game that
 * refresh pauses, Shake drops fruits from the end of the shown range, and CheckIn credits them,
 * renews the pair and saves. Init has to run first: until then Update does nothing.
 */
#include "world/Tree.h"

#include <algorithm>
#include <cmath>

#include "actors/PlayerController.h"
#include "core/ExtensionMethods.h"
#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/TreeSave.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "minigames/MiniGameTree.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "world/Drop.h"
#include "world/FieldSign.h"
#include "world/Parcel.h"
#include "world/ToolBox.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

// ---- fruit by the clock ----

float Tree::CycleSeconds() const {
    // The cycle comes from the current world. Without a world or a crop it is one second, which
    // keeps the division in FruitsRatio defined.
    const WorldController* worlds = WorldController::Instance();
    const World* world = worlds ? worlds->CurrentWorld() : nullptr;
    return (world && Data) ? world->GetCropDropGenericTime(*Data) : 1.0f;
}

float Tree::FruitsRatio() const {
    const double since = (engine::DateTime::Now() - _lastCheckinTime).TotalSeconds();
    // A clock set back gives a negative span, which counts as no growth. With a cycle of 600
    // seconds, a share of 0.2 checked in 300 seconds ago gives 0.5 + 0.2 = 0.7.
    const double grown = std::max(0.0, since / CycleSeconds());
    return std::clamp(static_cast<float>(grown + _lastCheckinRatio), 0.0f, 1.0f);
}

void Tree::SetFruitsRatio(float ratio) {
    _lastCheckinRatio = ratio;
    _lastCheckinTime = engine::DateTime::Now();
}

int Tree::TheoricalNbFruits() const {
    // Rounded down, so a fruit appears only when its whole share has grown: ten slots at 0.79 give
    // seven.
    return static_cast<int>(std::floor(FruitsRatio() * static_cast<float>(Fruits.size())));
}

float Tree::Fillratio() const {
    return Fruits.empty() ? 0.0f : static_cast<float>(_fruitsActiveCount) / static_cast<float>(Fruits.size());
}

bool Tree::IsShakeable() const {
    const ::Parcel* parcel = Parcel.Get();
    const GameController* game = GameController::Instance();
    const int minimum = game ? game->MinFruitNumberToHarvest : 4;
    // The minimum itself is not enough: with 4 the tree needs five fruits shown.
    return parcel && !parcel->IsInUnlockAnim && _fruitsActiveCount > minimum;
}

std::optional<engine::DateTime> Tree::GetETA() const {
    // Only the share missing at the check-in has to grow: from 0.25 with a cycle of 1000 seconds
    // the tree is full 750 seconds after it. The answer may already lie in the past.
    if (_lastCheckinTime != engine::DateTime::MinValue())
        return _lastCheckinTime.AddSeconds((1.0 - _lastCheckinRatio) * CycleSeconds());
    if (FruitsRatio() > 0.95f) return engine::DateTime::Now();
    return std::nullopt;
}

// ---- set-up ----

engine::GameObject* Tree::FruitOf(int slot) const {
    engine::GameObject* go = Fruits[static_cast<size_t>(slot)].Get();
    if (!go || go->transform()->childCount() == 0) return nullptr;
    return go->transform()->GetChild(0)->gameObject();
}

void Tree::Init(bool fromInit) {
    if (!fromInit) Parcel::PopTween(transform(), nullptr, 1);
    if (!Parcel) {
        for (engine::Transform* t = transform()->parent(); t; t = t->parent())
            if (auto* p = t->gameObject()->GetComponent<::Parcel>()) {
                Parcel = engine::Ref<::Parcel>(p);
                break;
            }
    }
    _fruitSave.clear();
    for (size_t i = 0; i < Fruits.size(); ++i) {
        engine::GameObject* slot = Fruits[i].Get();
        engine::GameObject* fruit = slot ? FruitOf(static_cast<int>(i)) : nullptr;
        _fruitSave.push_back({fruit ? fruit->transform()->LocalPosition() : Vector3::Zero(),
                              fruit ? fruit->transform()->LocalEulerAngles() : Vector3::Zero(),
                              slot ? slot->transform()->LocalScale() : Vector3::One()});
    }
    ResetFruits();
    // Loading does not create a record. A tree with neither a record nor an earlier check-in keeps
    // the minimum time, which counts as an immense span of growth, so it starts full.
    if (auto record = FindSave(false)) {
        _lastCheckinTime = record->LastCheckinTime;
        _lastCheckinRatio = record->LastCheckinRatio;
    }
    UpdateFruits(fromInit);
    _initialized = true;
}

// Slots are shown from the front of the list, so shuffling it makes the next fruits appear at
// random places.
void Tree::ResetFruits() {
    for (const auto& slot : Fruits)
        if (engine::GameObject* go = slot.Get()) go->SetActive(false);
    _fruitsActiveCount = 0;
    engine::RandomGenerator rand(engine::Random::Range(0, 2147483647));
    ExtensionMethods::Shuffle(Fruits, rand);
    ExtensionMethods::Shuffle(_fruitSave, rand);
}

// Moves the shown count to the number due. Slots below _fruitsActiveCount are the shown ones and
// the rest are hidden; the methods that take fruit off keep to this by lowering the count from the
// end.
void Tree::UpdateFruits(bool instant) {
    const int due = std::min(TheoricalNbFruits(), static_cast<int>(Fruits.size()));
    while (_fruitsActiveCount < due) {
        const int i = _fruitsActiveCount++;
        engine::GameObject* slot = Fruits[static_cast<size_t>(i)].Get();
        if (!slot) continue;
        engine::Tweens::Kill(slot->transform());
        slot->SetActive(true);
        if (static_cast<size_t>(i) < _fruitSave.size()) slot->transform()->SetLocalScale(_fruitSave[static_cast<size_t>(i)].Scale);
        if (instant) continue;
        engine::TransformTweens::PunchScale(slot->transform(), Vector3::One() * 0.2f, 0.2f, 5, 0.5f)
            .SetEase(engine::Ease::OutElastic)
            .SetLink(slot);
        if (engine::GameObject* fruit = FruitOf(i))
            engine::TransformTweens::PunchRotation(fruit->transform(), Vector3::One() * 0.2f, 0.4f, 10, 1)
                .SetEase(engine::Ease::OutElastic)
                .SetLink(fruit);
    }
    while (_fruitsActiveCount > due) {
        engine::GameObject* slot = Fruits[static_cast<size_t>(--_fruitsActiveCount)].Get();
        if (slot) slot->SetActive(false);
    }
}

// ---- the frame ----

void Tree::Update() {
    if (!_initialized) return;
    // Runs on during the game, because Shake waits for this timer between two sounds.
    _timeBetweenShakesTimer -= engine::Time::DeltaTime();
    // The check-in pair does not change while fruits fall, so a refresh now would bring the fallen
    // ones back.
    if (_miniGameOngoing) return;
    UpdateFruits(false);
    const GameController* game = GameController::Instance();
    const PlayerController* player = game ? game->Player.Get() : nullptr;
    const bool current = player && player->CurrentTree.Get() == this;
    SetSignVisible(!current && IsShakeable());
}

void Tree::OnDisable() { SetSignVisible(false); }

void Tree::SetSignVisible(bool visible) {
    FieldSign* sign = _sign.Get();
    if (!visible) {
        // It fades out and goes by itself; until it has gone the tree makes no new one.
        if (sign) sign->Destroy();
        return;
    }
    if (sign) return;
    const TutoManager* tuto = TutoManager::Instance();
    if (tuto && tuto->IsInTutorial()) return;
    if (UIController* ui = UIController::Instance())
        _sign = engine::Ref<FieldSign>(ui->ShowSign(*this, SignRoot ? SignRoot.Get() : transform()));
}

// ---- the shaking game ----

void Tree::StartMiniGame() {
    ::MiniGame* game = ::MiniGame::Instantiate(MiniGame, *gameObject());
    _minigameInstance = engine::Ref<::MiniGame>(game);
    if (game) game->StartMiniGame(this, true);
}

// Rubbing is measured as distance: _nextFruit falls by twice the inches rubbed in the frame, so 10
// inches per second over 0.02 seconds takes off 0.4. From 4 the next fruit drops after just over 2
// inches; the very first, from 5, needs 2.5. At most one fruit falls per call.
void Tree::Shake(float move) {
    // A rub without a measurable speed (a frame of no time) changes nothing.
    if (!std::isfinite(move) || move <= 0) return;
    const float dt = engine::Time::DeltaTime();
    if (!(dt > 0)) return;
    _nextFruit -= dt * move * 2;
    if (_timeBetweenShakesTimer <= 0) {
        _timeBetweenShakesTimer = TIME_BETWEEN_SHAKES_SOUNDS;
        if (FarmSoundManager* sound = FarmSoundManager::Instance())
            sound->Play("TreeShake" + std::to_string(engine::Random::Range(0, 3)), true, 0.5f, 1);
    }
    if (_nextFruit < 0) {
        const float a = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
        shakeDirection = Vector3(std::cos(a), 0, std::sin(a));
        GameController::TriggerHaptics(HapticKind::ImpactLight);
        DropLastFruit();
        _nextFruit = 4;
        if (auto* game = dynamic_cast<MiniGameTree*>(_minigameInstance.Get())) game->HideTuto();
    }
    // The last fruit has gone: returning here keeps the endless shake below from starting again on
    // an empty tree.
    if (_fruitsActiveCount <= 0) {
        StopShake();
        ResetFruits();
        return;
    }
    // The tweens loop until StopShake kills them, so they are started once per shake; further
    // calls only count towards the next fruit and play the sound.
    if (_isShaking) return;
    _isShaking = true;
    auto shake = [this](engine::Transform* t, float strength) {
        if (!t) return;
        engine::TransformTweens::ShakeRotation(t, 2, shakeDirection * strength, 11, ShakeRandomness, false)
            .SetLoops(-1)
            .SetLink(gameObject());
    };
    shake(TreeRoot.Get(), 10);
    // The fruits get three times the tree's strength with the opposite sign, so they swing against
    // it.
    for (size_t i = 0; i < Fruits.size(); ++i)
        if (engine::GameObject* fruit = FruitOf(static_cast<int>(i))) shake(fruit->transform(), -30);
}

void Tree::StopShake() {
    if (!_isShaking) return;
    _isShaking = false;
    if (engine::Transform* root = TreeRoot.Get()) {
        // The looping shake has to go first, or it would keep turning the root while it is brought
        // back to rest.
        engine::Tweens::Kill(root);
        engine::TransformTweens::LocalRotate(root, Vector3::Zero(), 0.2f).SetLink(gameObject());
    }
    for (size_t i = 0; i < Fruits.size(); ++i) {
        engine::GameObject* slot = Fruits[i].Get();
        if (slot) engine::Tweens::Kill(slot->transform());
        engine::GameObject* fruit = FruitOf(static_cast<int>(i));
        if (!fruit || i >= _fruitSave.size()) continue;
        engine::Tweens::Kill(fruit->transform());
        engine::TransformTweens::LocalRotate(fruit->transform(), _fruitSave[i].Rot, 0.2f).SetLink(fruit);
        engine::TransformTweens::LocalMove(fruit->transform(), _fruitSave[i].Pos, 0.2f).SetLink(fruit);
    }
}

void Tree::DropLastFruit() {
    if (_fruitsActiveCount <= 0) return;
    const int i = --_fruitsActiveCount;
    engine::GameObject* slot = Fruits[static_cast<size_t>(i)].Get();
    if (!slot) return;
    slot->SetActive(false);
    engine::GameObject* fruit = FruitOf(i);
    const engine::Transform* from = fruit ? fruit->transform() : slot->transform();
    engine::Transform* grand = transform()->parent() ? transform()->parent()->parent() : nullptr;
    Drop* drop = Drop::Spawn(Data, from->Position());
    if (drop) {
        engine::Transform* t = drop->transform();
        if (grand) t->SetParent(grand, true);
        t->SetPosition(from->Position());
        t->SetRotation(from->Rotation());
        _droppedFruits.emplace_back(drop);
        const float d = engine::Random::Range(2.0f, 5.0f);
        const Vector3 local = t->LocalPosition();
        Vector3 landing;
        if (RandomBounceDirection) {
            const engine::Vector2 disc = engine::Random::InsideUnitCircle();
            landing = Vector3(local.x + d * disc.x, 0, local.z + d * disc.y);
        } else {
            const Vector3 tree = grand ? grand->InverseTransformPoint(transform()->Position()) : transform()->Position();
            // The fruit lands at distance d from the trunk, on the side it hung on. With the tree
            // at the origin, a fruit at x 3, z 4 and d = 4, the direction is (0.6, 0.8) and the
            // landing point (2.4, 3.2).
            Vector3 out(local.x - tree.x, 0, local.z - tree.z);
            // A fruit right above the trunk has no direction to normalise, so it takes the x axis.
            if (out.SqrMagnitude() <= 0) out = Vector3(1, 0, 0);
            landing = Vector3(tree.x, 0, tree.z) + out.Normalized() * d;
        }
        if (ResetFruitRotWhenDrop)
            engine::TransformTweens::LocalRotate(t, Vector3(0, engine::Random::Range(0.0f, 360.0f), 0), 0.4f).SetLink(drop->gameObject());
        const float h = local.y;
        const float start = engine::Random::Range(0.0f, 0.1f);
        auto stomp = [](float volume, bool haptic) {
            if (FarmSoundManager* s = FarmSoundManager::Instance()) s->Play("GroundStomp", true, volume, 1);
            if (haptic) GameController::TriggerHaptics(HapticKind::SelectionChange);
        };
        // Down, up and down again take 0.2 seconds each, the rebound reaching 0.4 of the starting
        // height: 2 from a height of 5. The sideways moves run alongside for 0.7 seconds, so the
        // fruit slides on for 0.1 after the second landing.
        engine::Sequence seq = engine::Sequence::Create();
        seq.Append(engine::TransformTweens::LocalMoveY(t, 0, 0.2f).SetEase(engine::Ease::InQuad))
            .AppendCallback([stomp] { stomp(0.7f, true); })
            .Append(engine::TransformTweens::LocalMoveY(t, 0.4f * h, 0.2f).SetEase(engine::Ease::OutQuad))
            .Append(engine::TransformTweens::LocalMoveY(t, 0, 0.2f).SetEase(engine::Ease::InQuad))
            .AppendCallback([stomp] { stomp(0.4f, false); })
            .Insert(0, engine::TransformTweens::LocalMoveX(t, landing.x, 0.7f).SetEase(engine::Ease::Linear))
            .Insert(0, engine::TransformTweens::LocalMoveZ(t, landing.z, 0.7f).SetEase(engine::Ease::Linear));
        seq.SetDelay(start).SetLink(drop->gameObject());
    }
    UpdateSave();
}

void Tree::OnMiniGameCompleted() { CheckIn(static_cast<int>(_droppedFruits.size())); }

void Tree::CheckIn(int fruits) {
    // The fruit is the player's before the emptied tree is saved, so no save holds the one
    // without the other; the fallen fruits then only show it flying in.
    GameController* game = GameController::Instance();
    if (game && Data && fruits > 0) {
        game->AddToInventory(Data, fruits, false);
        game->UpdateCropsSave();
    }
    _lastCheckinTime = engine::DateTime::Now();
    // Counts the fruits shown, not the clock's share: three left in ten slots give 0.3, and growth
    // goes on from there.
    _lastCheckinRatio = Fillratio();
    UpdateSave();
    if (game) game->SaveGame();
    if (ToolBox* tools = ToolBox::Instance()) tools->HideTools();
    for (size_t i = 0; i < _droppedFruits.size(); ++i) {
        engine::Ref<Drop> fruit = _droppedFruits[i];
        // The fruits leave 0.07 seconds apart, the fifth after 0.28. The callback holds its own
        // reference because the list is cleared at once and the drop may be gone by then.
        engine::Tweens::DelayedCall(0.07f * static_cast<float>(i), [fruit] {
            if (Drop* d = fruit.Get()) d->Collect(0, 0);
        });
    }
    // Emptied so that the next check-in does not credit these fruits again.
    _droppedFruits.clear();
}

int Tree::DropAllFruits() {
    int taken = 0;
    while (_fruitsActiveCount > 0) {
        if (engine::GameObject* slot = Fruits[static_cast<size_t>(--_fruitsActiveCount)].Get()) slot->SetActive(false);
        ++taken;
    }
    CheckIn(taken + static_cast<int>(_droppedFruits.size()));
    return taken;
}

void Tree::GrowFruitAnimation() {
    _isInGrowingAnimation = true;
    engine::Ref<Tree> self(this);
    // Each step checks the tree in anew at the present time, so the clock adds next to nothing
    // during the two seconds, and Update shows the fruits as the share climbs.
    engine::Tweens::Float(_lastCheckinRatio, 1, 2,
                          [self](float v) {
                              if (Tree* t = self.Get()) t->SetFruitsRatio(v);
                          })
        .SetEase(engine::Ease::InQuad)
        .SetLink(gameObject())
        .OnComplete([self] {
            if (Tree* t = self.Get()) t->_isInGrowingAnimation = false;
        });
}

void Tree::ResetCountDown() {
    // The minimum time makes the elapsed span immense, so FruitsRatio answers 1 and every slot is
    // due at once.
    _lastCheckinTime = engine::DateTime::MinValue();
    UpdateFruits(false);
}

// ---- the record ----

std::shared_ptr<TreeSave> Tree::FindSave(bool create) {
    auto save = GameController::GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (!world) return nullptr;
    // The cached record belongs to one world's save. After a change of world or save the owner
    // differs and the search runs again.
    if (_treeCacheSave && _saveOwner.lock() == std::static_pointer_cast<void>(world)) return _treeCacheSave;
    _treeCacheSave = nullptr;
    _saveOwner = world;
    const std::string& name = gameObject()->Name();
    // Records are matched by object name, so the trees of one world need distinct names, and
    // renaming one loses its saved state.
    for (const auto& record : world->Trees)
        if (record && record->Name == name) return _treeCacheSave = record;
    if (!create) return nullptr;
    _treeCacheSave = std::make_shared<TreeSave>(name, _lastCheckinRatio, _lastCheckinTime);
    world->Trees.push_back(_treeCacheSave);
    return _treeCacheSave;
}

void Tree::UpdateSave() {
    auto record = FindSave(true);
    if (!record) return;
    record->LastCheckinRatio = _lastCheckinRatio;
    record->LastCheckinTime = _lastCheckinTime;
}
