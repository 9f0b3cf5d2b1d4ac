/*
 * Flies the owl in, lets it speak while the player stays near and sends it off again. ComeToParcel
 * starts the movement together with a delayed call of the same length that runs Land. Land sets
 * _landed, and until then Update does nothing. From then on Update turns the owl to the player,
 * holds on to the shared bubble and has the owl revoked when the player walks away. Flee cancels
 * whatever still runs and destroys the object after the flight out. Init has to come before the
 * landing, because an empty message shows no bubble.
 */
#include "actors/KaeporaGaebora.h"

#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"
#include "world/Parcel.h"

namespace {
MerchandBubble* Bubble() {
    UIController* ui = UIController::Instance();
    return ui ? ui->Bubble.Get() : nullptr;
}

PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

void FaceFlat(engine::Transform* t, engine::Vector3 point) {
    // The point is moved to the owl's own height so that it turns without tilting up or down.
    // Points closer than about 0.001 units are skipped, as they give no direction to look in.
    point.y = t->Position().y;
    if ((point - t->Position()).SqrMagnitude() > 1e-6f) t->LookAt(point);
}
}  // namespace

void KaeporaGaebora::Awake() {
    _animator = gameObject()->GetComponentInChildren<engine::Animator>(true);
    if (engine::Animator* a = _animator.Get()) a->Speed = 0.4f;
}

void KaeporaGaebora::Init(const std::string& message) {
    // Closes the bubble whoever is using it; the new message waits for Land to show it.
    if (MerchandBubble* bubble = Bubble()) bubble->Desactive();
    _message = message;
}

bool KaeporaGaebora::IsJoiningPlayer() const { return _joinPlayerTween.IsActive() && _joinPlayerTween.IsPlaying(); }

void KaeporaGaebora::ShowBubble() {
    if (_message.empty()) return;
    if (MerchandBubble* bubble = Bubble()) bubble->Active(_message, transform());
}

void KaeporaGaebora::PlayDust() {
    if (engine::ParticleSystem* dust = DustFX.Get()) dust->Play();
}

void KaeporaGaebora::ComeToParcel(const engine::Vector3& landingPos, std::function<void()> callback) {
    engine::Transform* t = transform();
    engine::GameObject* go = gameObject();
    t->SetLocalScale(engine::Vector3::One() * 0.3f);
    engine::TransformTweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutQuad).SetLink(go);
    if (engine::Animator* a = _animator.Get()) a->Play("Swim/Fly", 0);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("OwlArrival", false, 1, 1, 0.1f);
    _landed = false;
    FaceFlat(t, landingPos);
    engine::TransformTweens::MoveX(t, landingPos.x, flyDuration).SetEase(engine::Ease::OutQuad).SetLink(go);
    engine::TransformTweens::MoveZ(t, landingPos.z, flyDuration).SetEase(engine::Ease::OutQuad).SetLink(go);
    // The descent comes late: with a flyDuration of 3 the owl keeps its height for 1.98 seconds,
    // then sinks for 0.99, and is down at 2.97, just before Land runs at 3.
    engine::TransformTweens::MoveY(t, landingPos.y, 0.33f * flyDuration)
        .SetDelay(0.66f * flyDuration)
        .SetEase(engine::Ease::InOutQuad)
        .SetLink(go);
    engine::Ref<KaeporaGaebora> self(this);
    _joinPlayerTween = engine::Tweens::DelayedCall(flyDuration, [self, callback] {
        if (KaeporaGaebora* owl = self.Get()) owl->Land(callback);
    }, false);
    // The component is the target here, while the movement belongs to the transform, which is why
    // Flee kills by both keys.
    _joinPlayerTween.SetTarget(static_cast<const engine::Object*>(this)).SetLink(go);
}

void KaeporaGaebora::Land(std::function<void()> callback) {
    engine::Transform* t = transform();
    engine::GameObject* go = gameObject();
    // Squashes the owl for 0.2 seconds, then eases it back to full size in 0.6. The second tween
    // starts from a callback, so the transform is looked up again there.
    engine::TransformTweens::Scale(t, engine::Vector3(1.2f, 0.8f, 1.2f), 0.2f)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(go)
        .OnComplete([self = engine::Ref<engine::Transform>(t)] {
            if (engine::Transform* tr = self.Get()) engine::TransformTweens::Scale(tr, 1.0f, 0.6f).SetEase(engine::Ease::InQuad);
        });
    if (engine::Animator* a = _animator.Get()) a->Play("Idle C", 0);
    ShowBubble();
    _landed = true;
    PlayDust();
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("GroundStomp", false, 1, 1);
    if (callback) callback();
}

void KaeporaGaebora::Update() {
    if (!_landed) return;
    PlayerController* player = Player();
    if (!player) return;
    const engine::Vector3 at = player->transform()->Position();
    FaceFlat(transform(), at);
    sqrDist = (at - transform()->Position()).SqrMagnitude();
    // Both sides are squared, so the limit is 12 units: at a distance of 13 the value is 169 and
    // the owl is revoked.
    if (sqrDist > 144) {
        if (GameController* game = GameController::Instance()) game->RevokeKaeporaGaebora(false);
        return;
    }
    MerchandBubble* bubble = Bubble();
    // Another speaker may have taken the shared bubble; the owl claims it back in its next Update.
    if (bubble && bubble->Target() != transform()) ShowBubble();
}

engine::Vector3 KaeporaGaebora::ComputeOwlFleePos(const ::Parcel* fromParcel) const {
    engine::Vector3 pos = (fromParcel ? fromParcel->transform()->Position() : transform()->Position()) + engine::Vector3(0, 10, 0);
    PlayerController* player = Player();
    // The owl leaves to the side away from the player. With the parcel at x 40 and the player at
    // 35 it heads for 55; with the player at 45, or without a player, for 25.
    const bool east = fromParcel && player && player->transform()->Position().x < fromParcel->transform()->Position().x;
    return pos + engine::Vector3(east ? 15.0f : -15.0f, 0, 0);
}

void KaeporaGaebora::Flee() {
    if (_fleeing) return;
    _fleeing = true;
    PlayDust();
    // The old tweens must end before the new moves start, or both would drive the same axes.
    // Killing the delayed call also keeps Land from running in the middle of the escape.
    engine::Tweens::Kill(transform());
    engine::Tweens::Kill(static_cast<const engine::Object*>(this));
    _joinPlayerTween.Kill();
    _landed = false;
    if (engine::Animator* a = _animator.Get()) a->Speed = 1;
    if (MerchandBubble* bubble = Bubble(); bubble && bubble->Target() == transform()) bubble->Desactive();
    // The goal is worked out before the reset below, since it depends on the parcel.
    const engine::Vector3 to = ComputeOwlFleePos(Parcel.Get());
    Parcel.Reset();
    if (engine::Animator* a = _animator.Get()) a->Play("Swim/Fly", 0);
    engine::Transform* t = transform();
    engine::GameObject* go = gameObject();
    engine::TransformTweens::MoveX(t, to.x, fleeDuration).SetEase(engine::Ease::InQuad).SetLink(go);
    engine::TransformTweens::MoveZ(t, to.z, fleeDuration).SetEase(engine::Ease::InQuad).SetLink(go);
    engine::TransformTweens::MoveY(t, to.y, fleeDuration / 2).SetEase(engine::Ease::InQuad).SetLink(go);
    FaceFlat(t, to);
    engine::Tweens::DelayedCall(fleeDuration, [ref = engine::Ref<engine::GameObject>(go)] {
        if (engine::GameObject* g = ref.Get()) engine::Object::Destroy(g);
    }, false).SetLink(go);
}
