/*
 * Runs the milking game, in which vertical drags squeeze one udder after another. Update turns the
 * drag into _squeezeRatio, counts a squirt when the ratio gets high enough, and after
 * nbSquishPerUdder squirts schedules NextUdder. That step either finishes the game, once
 * UddersToBeMilked udders are done, or turns the camera and swaps the bucket. _currentUdder ties
 * the parts together, since udder, bucket and camera angle are all derived from it. StartMiniGame
 * hides the cow, the farmer's visual, the pets and nearby props, and EndMiniGame brings them back
 * and destroys the game.
 */
#include "minigames/MiniGameCow.h"

#include <algorithm>
#include <string>

#include "actors/AnimalController.h"
#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "ui/TutoManager.h"
#include "ui/localization/LocalizationManager.h"

using engine::Vector3;
using engine::Mathf;

namespace {
// Extrusion goes from rest to squeezed as the finger pulls, and settles at the done value when the
// udder is finished.
constexpr float kExtrusionRest = 0.00496f;
constexpr float kExtrusionSqueezed = -0.0035f;
constexpr float kExtrusionDone = 0.01f;
// The current udder moves by 0.00073 at full squeeze and the others by 0.00023, so they follow it
// by about a third.
constexpr float kUdderRestY = -0.00427f;
constexpr float kUdderSqueezedY = -0.005f;
constexpr float kOtherUddersY = -0.0045f;
const Vector3 kMilkEmpty(0.25f, 0.03f, 0.25f);
const Vector3 kMilkFull(0.35f, 0.35f, 0.35f);

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return {Mathf::Lerp(a.x, b.x, t), Mathf::Lerp(a.y, b.y, t), Mathf::Lerp(a.z, b.z, t)};
}

// Reads and writes through a Ref, so the tween survives the loss of its udder. SetTarget is what
// lets NextUdder stop it with Tweens::Kill(udder).
engine::Tween ExtrusionTo(Udder* udder, float end, float duration) {
    engine::Ref<Udder> u(udder);
    return engine::Tween::To<float>([u] { return u ? u->Extrusion() : 0.0f; },
                                    [u](float v) {
                                        if (Udder* x = u.Get()) x->SetExtrusion(v);
                                    },
                                    end, duration)
        .SetTarget(udder);
}
}  // namespace

std::string MiniGameCow::MiniGameSentence() const {
    const LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize("MiniGameCowMsg") : std::string("MiniGameCowMsg");
}

// With 5 squirts for each of 4 udders, 7 squirts give 7 / 20 = 0.35. A total of zero counts as a
// full bar and avoids the division.
float MiniGameCow::Progress() const {
    const int total = nbSquishPerUdder * UddersToBeMilked;
    return total > 0 ? static_cast<float>(_progressCounter) / static_cast<float>(total) : 1.0f;
}

// The size is stored the first time it is not zero, and UdderAt indexes with the stored value, so
// Udders must not shrink afterwards.
int MiniGameCow::UdderCount() {
    if (_udderCount == 0) _udderCount = static_cast<int>(Udders.size());
    return _udderCount;
}

// The index wraps, so UddersToBeMilked may exceed the number of udders: with four of them, index 5
// is udder 1. It must not be negative.
Udder* MiniGameCow::UdderAt(int index) {
    const int count = UdderCount();
    return count > 0 ? Udders[static_cast<size_t>(index % count)].Get() : nullptr;
}

void MiniGameCow::StartMiniGame(IMiniGameObject* owner, bool activeHUD) {
    MiniGame::StartMiniGame(owner, activeHUD);
    TweenShadowDistance(5.0f, 1.5f);
    // An owner that is not an animal gives null here; the game then runs where it stands and hides
    // no cow.
    AnimalController* cow = dynamic_cast<AnimalController*>(owner);
    _animal = engine::Ref<AnimalController>(cow);
    GameController* game = GameController::Instance();
    if (cow) {
        // The game takes over the cow's place and rotation at ground height before the cow is
        // hidden.
        const Vector3 p = cow->transform()->Position();
        cow->transform()->SetPosition({p.x, 0, p.z});
        transform()->SetPosition({p.x, 0, p.z});
        transform()->SetRotation(cow->transform()->Rotation());
        cow->gameObject()->SetActive(false);
    }
    if (PlayerController* player = game ? game->Player.Get() : nullptr)
        if (engine::Transform* visual = player->VisualRoot.Get()) visual->gameObject()->SetActive(false);
    if (game) {
        // Remembered so that EndMiniGame restores the player's own choice and does not simply
        // switch the pets on.
        _petsWereShown = game->SeePets();
        game->SetSeePets(false);
    }
    if (engine::Transform* body = BodyRoot.Get())
        engine::TransformTweens::LocalMoveZ(body, 0.014f, 0.6f).SetEase(engine::Ease::OutElastic).SetLink(gameObject());
    // An index of -1 matches no udder, so all of them bounce.
    Bounce(10, -1);
    if (CameraRig* rig = CameraRig::Instance(); rig && game) {
        rig->Target = CameraFocus;
        rig->SetCameraPreset(game->MiniGameCowPreset, 1, engine::Ease::OutQuad, true);
        rig->SetFreeze(true);
    }
    for (const auto& u : Udders)
        if (Udder* udder = u.Get()) udder->SetExtrusion(kExtrusionRest);
    // Props and animals are searched for around transform(), so both searches have to come after
    // the game was moved onto the cow.
    HideObjectsInMiniGame();
    // ChangeMilkBucket and RefreshCameraAngle read the index, so it is set before them.
    _currentUdder = 0;
    ChangeMilkBucket();
    RefreshCameraAngle();
    MakeAnimalsFlee();
    Moo();
    ListenToCloseButton();
    _lastActionTime = std::numeric_limits<float>::lowest();
}

void MiniGameCow::Update() {
    if (HasEnded()) return;
    MiniGame::Update();
    // Input is ignored while the buckets change places, and the tutorial hand waits as well.
    if (_changingBucket) return;
    const float y = engine::Input::MousePosition().y;
    if (engine::Input::GetMouseButtonDown(0)) _lastPointerHeight = y;
    if (engine::Input::GetMouseButtonUp(0)) ReleaseUdders();
    // The counter stays at its limit until NextUdder runs, which blocks further squirts and keeps
    // NextUdder from being scheduled twice.
    if (engine::Input::GetMouseButton(0) && _squirtCounter < nbSquishPerUdder) {
        // A finger already down when the game began counts from where it is, not from the top.
        if (_lastPointerHeight == std::numeric_limits<float>::max()) _lastPointerHeight = y;
        // Dividing by the dots per inch makes the same finger travel count alike on different
        // screens: 48 pixels towards smaller y at 96 dpi and a MilkingSpeed of 1 add 0.5.
        _squeezeRatio += (_lastPointerHeight - y) / ScreenDpi() * MilkingSpeed;
        _lastPointerHeight = y;
        _squeezeRatio = Mathf::Clamp01(_squeezeRatio);
        // After a squirt the udder keeps its pose until the ratio has dropped below 0.25 or the
        // finger is lifted.
        if (!_hasSquirted) RefreshUdders(_squeezeRatio);
        // Two thresholds keep a trembling finger from scoring repeatedly: a squirt needs 0.7, and
        // the next one needs a return below 0.25 first. Between 0.25 and 0.7 nothing is counted or
        // re-armed.
        if (_squeezeRatio < 0.25f && _hasSquirted) _hasSquirted = false;
        if (_squeezeRatio >= 0.7f && !_hasSquirted) {
            SquirtSound();
            ++_squirtCounter;
            ++_progressCounter;
            _hasSquirted = true;
            _lastActionTime = engine::Time::Now();
            if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
            if (engine::ParticleSystem* jet = MilkJet.Get()) {
                if (Udder* udder = UdderAt(_currentUdder); udder && udder->UdderVisual)
                    jet->transform()->SetPosition(udder->UdderVisual->transform()->Position());
                jet->Play();
            }
            GameController::TriggerHaptics(HapticKind::ImpactMedium);
            RefreshCurrentMilkBucket(static_cast<float>(_squirtCounter) / static_cast<float>(nbSquishPerUdder));
            Bounce(5, -1);
            if (_squirtCounter >= nbSquishPerUdder) {
                engine::Ref<MiniGameCow> self(this);
                engine::Tweens::DelayedCall(0.1f, [self] {
                    if (MiniGameCow* g = self.Get()) g->NextUdder();
                }).SetLink(gameObject());
            }
        }
    }
    ManageTuto();
}

void MiniGameCow::NextUdder() {
    // The close button may have ended the game during the 0.1 s before this call.
    if (HasEnded()) return;
    if (Udder* udder = UdderAt(_currentUdder)) {
        // A release tween may still be pulling the extrusion back to rest, so it is stopped before
        // the tween to the done value starts.
        engine::Tweens::Kill(udder);
        ExtrusionTo(udder, kExtrusionDone, 0.5f).SetEase(engine::Ease::OutQuad).SetLink(gameObject());
    }
    _squirtCounter = 0;
    // The index advances before ChangeMilkBucket, whose ReleaseUdders then relaxes the new udder
    // and leaves the finished one to its own tween.
    ++_currentUdder;
    if (_currentUdder == UddersToBeMilked) {
        // Set first, because EndMiniGame reads it to choose between reward and plain close.
        _completed = true;
        EndMiniGame();
        return;
    }
    RefreshCameraAngle();
    ChangeMilkBucket();
}

void MiniGameCow::LateUpdate() {
    CameraRig* rig = CameraRig::Instance();
    engine::Transform* light = LightRoot.Get();
    // Copying the rig's turn keeps the light at the same angle to the view while
    // RefreshCameraAngle swings the camera.
    if (rig && light && rig->YRotation) light->SetRotation(rig->YRotation->Rotation());
}

void MiniGameCow::Bounce(float intensity, int excludeIndex) {
    for (size_t i = 0; i < Udders.size(); ++i)
        if (Udder* udder = Udders[i].Get(); udder && static_cast<int>(i) != excludeIndex) udder->Bounce(intensity);
}

void MiniGameCow::RefreshUdders(float ratio) {
    Udder* current = UdderAt(_currentUdder);
    for (const auto& u : Udders) {
        Udder* udder = u.Get();
        if (!udder) continue;
        Vector3 p = udder->transform()->LocalPosition();
        if (udder == current) {
            // Stopped first so that a bounce still under way does not compete with the extrusion
            // set by the finger.
            udder->Stop();
            udder->SetExtrusion(Mathf::Lerp(kExtrusionRest, kExtrusionSqueezed, ratio));
            p.y = Mathf::Lerp(kUdderRestY, kUdderSqueezedY, ratio);
            if (engine::Transform* root = UdderRoot.Get())
                root->SetLocalScale({Mathf::Lerp(1, 0.9f, ratio), Mathf::Lerp(1, 1.1f, ratio), Mathf::Lerp(1, 0.9f, ratio)});
        } else {
            p.y = Mathf::Lerp(kUdderRestY, kOtherUddersY, ratio);
        }
        udder->transform()->SetLocalPosition(p);
    }
}

void MiniGameCow::ReleaseUdders() {
    // Taken before the ratio is reset, as the way back has to start from the squeezed shape. A
    // ratio of 0.5 gives 0.00073.
    const float taken = Mathf::Lerp(kExtrusionRest, kExtrusionSqueezed, _squeezeRatio);
    _squeezeRatio = 0;
    _hasSquirted = false;
    for (const auto& u : Udders)
        if (Udder* udder = u.Get())
            engine::TransformTweens::LocalMoveY(udder->transform(), kUdderRestY, 0.5f)
                .SetEase(engine::Ease::OutElastic)
                .SetLink(gameObject());
    if (engine::Transform* root = UdderRoot.Get())
        engine::TransformTweens::Scale(root, 1.0f, 0.5f).SetEase(engine::Ease::OutElastic).SetLink(gameObject());
    // The current udder is left out of the bounce because its extrusion is tweened back separately
    // below.
    Bounce(10, UdderCount() > 0 ? _currentUdder % UdderCount() : -1);
    if (Udder* udder = UdderAt(_currentUdder)) {
        udder->SetExtrusion(taken);
        ExtrusionTo(udder, kExtrusionRest, 0.2f).SetEase(engine::Ease::OutBack).SetLink(gameObject());
    }
}

void MiniGameCow::RefreshCurrentMilkBucket(float ratio) {
    if (MilkBuckets.size() < 2 || MilkRoots.size() < 2) return;
    // Two buckets take turns: even udder indices use the first, odd ones the second.
    const size_t k = static_cast<size_t>(_currentUdder % 2);
    engine::GameObject* bucket = MilkBuckets[k].Get();
    Udder* udder = UdderAt(_currentUdder);
    if (bucket && udder) {
        const Vector3 at = udder->transform()->LocalPosition();
        const Vector3 own = bucket->transform()->LocalPosition();
        // Only x and z follow the udder; the bucket keeps its own height.
        bucket->transform()->SetLocalPosition({at.x, own.y, at.z});
    }
    if (engine::Transform* milk = MilkRoots[k].Get())
        engine::TransformTweens::Scale(milk, Lerp(kMilkEmpty, kMilkFull, ratio), 0.2f)
            .SetEase(engine::Ease::InQuad)
            .SetLink(gameObject());
}

// Swaps the buckets in two steps, a 0.25 s pause and a 0.6 s slide, with input locked for about
// 0.85 s. Each way out of the delayed call has to clear _changingBucket, or Update would stay
// locked.
void MiniGameCow::ChangeMilkBucket() {
    _changingBucket = true;
    ReleaseUdders();
    engine::Ref<MiniGameCow> self(this);
    engine::Tweens::DelayedCall(0.25f, [self] {
        MiniGameCow* g = self.Get();
        if (!g || g->MilkBuckets.size() < 2 || g->MilkRoots.size() < 2) {
            if (g) g->_changingBucket = false;
            return;
        }
        const int u = g->_currentUdder;
        engine::GameObject* mine = g->MilkBuckets[static_cast<size_t>(u % 2)].Get();
        engine::GameObject* other = g->MilkBuckets[static_cast<size_t>((u + 1) % 2)].Get();
        // The bucket may still hold milk from two udders ago, so it is emptied before it appears.
        if (engine::Transform* milk = g->MilkRoots[static_cast<size_t>(u % 2)].Get()) milk->SetLocalScale(kMilkEmpty);
        if (mine) mine->SetActive(true);
        if (other)
            engine::TransformTweens::LocalMoveX(other->transform(), (u % 4) < 2 ? 2.0f : -2.0f, 0.6f)
                .SetEase(engine::Ease::InOutQuad)
                .SetLink(g->gameObject());
        Udder* udder = g->UdderAt(u);
        if (!mine || !udder) {
            g->_changingBucket = false;
            return;
        }
        const Vector3 at = udder->transform()->LocalPosition();
        engine::Ref<engine::GameObject> otherRef(other);
        engine::TransformTweens::LocalMove(mine->transform(), {at.x, 0.032f, at.z}, 0.6f)
            .SetEase(engine::Ease::InOutQuad)
            .SetLink(g->gameObject())
            .OnComplete([self, otherRef] {
                // The old bucket is hidden only when the new one has arrived, so it stays visible
                // while sliding out.
                if (engine::GameObject* o = otherRef.Get()) o->SetActive(false);
                if (MiniGameCow* game = self.Get()) game->_changingBucket = false;
            });
    }).SetLink(gameObject());
}

void MiniGameCow::RefreshCameraAngle() {
    CameraRig* rig = CameraRig::Instance();
    const int count = UdderCount();
    if (!rig || count <= 0) return;
    // The second modulo lets there be more udders than angles: with 6 udders and 4 angles, udder 5
    // uses angle 1. The offset is added to the game's own yaw, which was copied from the cow.
    const float offset = _udderCamAngle[static_cast<size_t>((_currentUdder % count) % static_cast<int>(_udderCamAngle.size()))];
    rig->SetYRotation(transform()->EulerAngles().y + offset, 0.75f, engine::Ease::InOutQuad, true);
}

void MiniGameCow::Moo() {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) {
        const AnimalController* cow = _animal.Get();
        sound->PlayOnce("Moo" + std::to_string(engine::Random::Range(0, 3)), false, 0.8f, 1, 1,
                        cow ? std::string_view(cow->AnimalScream) : std::string_view());
    }
    engine::Ref<MiniGameCow> self(this);
    // Each call schedules the next one 5 to 10 s later, and _mooTween holds the pending call so
    // that EndMiniGame can break the chain.
    _mooTween = engine::Tweens::DelayedCall(engine::Random::Range(5.0f, 10.0f), [self] {
                    if (MiniGameCow* g = self.Get()) g->Moo();
                }).SetLink(gameObject());
}

void MiniGameCow::SquirtSound() {
    if (FarmSoundManager* sound = FarmSoundManager::Instance())
        sound->Play("MilkJet" + std::to_string(engine::Random::Range(0, 4)), false, 0.8f, 1);
}

void MiniGameCow::ManageTuto() { ManageTutoHand(_lastActionTime, TutoManager::TutoState::Vertical); }

void MiniGameCow::EndMiniGame() {
    // Has to be checked before the base call, which itself marks the game as ended.
    if (HasEnded()) return;
    // The owner's reward is granted in here, while the cow's object is still inactive.
    MiniGame::EndMiniGame();
    if (TutoManager* tuto = TutoManager::Instance()) tuto->HideTutoHand();
    AnimalController* cow = _animal.Get();
    if (cow) cow->gameObject()->SetActive(true);
    GameController* game = GameController::Instance();
    if (game) game->SetSeePets(_petsWereShown);
    // The cow was reactivated above, so it is visible when it celebrates; a closed game skips
    // this.
    if (cow && Completed()) cow->Celebrate(2);
    _mooTween.Kill();
    ShowObjectsInMiniGame();
    if (game) game->VisualResetPlayerAfterMinigame();
    StopListeningToCloseButton();
    // Comes last, since the steps above still use this game's members.
    engine::Object::Destroy(gameObject());
}
