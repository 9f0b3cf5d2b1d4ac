/*
 * Creates crop pick-ups and carries them through landing, collection or attraction. Spawn supplies
 * an initialised drop, Bounce animates its landing, and Collect or Attract ends its life through
 * the virtual Destroy. The delayed steps hold a Ref rather than a bare pointer and test it before
 * use, because the drop can go while they wait.
 */
#include "world/Drop.h"

#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"
#include "world/SpriteDrop.h"
#include "world/WorldController.h"

void Drop::Init(const std::shared_ptr<CropData>& type, bool) { _type = type; }

void Drop::Collect(float delay, int value) {
    // The crop and position are read when the delay ends, not when Collect is called, so the icon
    // starts from wherever the drop is by then.
    engine::Ref<Drop> self(this);
    engine::Tweens::DelayedCall(delay, [self, value] {
        Drop* d = self.Get();
        if (!d || d->IsDestroying()) return;
        // A value of 0 skips both the inventory and the save update, while the icon still flies.
        if (GameController* game = GameController::Instance(); game && value > 0) {
            game->AddToInventory(d->_type, value, false);
            game->UpdateCropsSave();
        }
        if (UIController* ui = UIController::Instance()) {
            engine::Transform* from = d->DropCenter ? d->DropCenter.Get() : d->transform();
            const bool scale = d->_type && d->_type->DropSpriteScale != 1;
            ui->FlyCrop(d->_type, from->Position(), 0.6f, 0, true, scale, [] {
                if (FarmSoundManager* sound = FarmSoundManager::Instance())
                    sound->PlayOnce("ItemDropPlop", true, 1, 1, 0.001f);
            });
        }
        d->Destroy();
    }).SetLink(gameObject()).SetTarget(GameController::PickUpsInFlight());
}

void Drop::Attract(engine::Ref<engine::Transform> target, std::function<void()> onDropReachedTargetEvent) {
    engine::Ref<Drop> self(this);
    const engine::Vector3 start = transform()->Position();
    engine::Tweens::Float(0, 1, 0.5f,
                          [self, target, start](float t) {
                              Drop* d = self.Get();
                              engine::Transform* to = target.Get();
                              if (!d || !to) return;
                              // A parabola added to the straight line: 0 at t = 0, 2 at t = 0.5
                              // and 0 again at t = 1. The easing squares time, so halfway through
                              // the 0.5 s t is 0.25 and the lift 1.5.
                              const float arc = 2.0f * (1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f));
                              // The target's position is read at every step, so a moving target is
                              // still met at t = 1. If the target goes, the drop stays where it is
                              // until the tween completes.
                              d->transform()->SetPosition(engine::Vector3::LerpUnclamped(start, to->Position(), t) +
                                                          engine::Vector3(0, arc, 0));
                          })
        .SetEase(engine::Ease::InQuad)
        .SetLink(gameObject())
        .OnComplete([self, cb = std::move(onDropReachedTargetEvent)] {
            // The drop is told to go before the callback runs, so the callback must not count on
            // using it.
            if (Drop* d = self.Get()) d->Destroy();
            if (cb) cb();
        });
}

void Drop::Destroy() { engine::Object::Destroy(gameObject()); }

Drop* Drop::Spawn(const std::shared_ptr<CropData>& crop, const engine::Vector3& position, bool bonusDrop) {
    GameController* game = GameController::Instance();
    if (!crop || !game) return nullptr;
    Drop* drop = nullptr;
    // When the pool yields nothing, drop stays null and the crop's own template is tried next.
    if (!game->Use3DDrops && crop->HasSpriteVersion && game->SpriteDropsPool) drop = game->SpriteDropsPool->Grab().Get();
    if (!drop && crop->Drop.IsSet()) {
        WorldController* worlds = WorldController::Instance();
        if (engine::GameObject* go = crop->Drop.Instantiate(worlds ? worlds->transform() : nullptr)) {
            drop = go->GetComponent<Drop>();
            // A template without a Drop component is of no use here, so its copy is removed
            // instead of being left in the world.
            if (!drop) engine::Object::Destroy(go);
        }
    }
    if (!drop) return nullptr;
    // Placed before Init, so an override of Init already finds the drop at its position.
    drop->transform()->SetPosition(position);
    drop->Init(crop, bonusDrop);
    return drop;
}

engine::Sequence Drop::Bounce(engine::Transform* t, const engine::Vector3& landing, std::function<void()> onLanded) {
    engine::GameObject* go = t->gameObject();
    auto seq = engine::Sequence::Create();
    // The four vertical moves last 0.3 + 0.3 + 0.2 + 0.2 = 1 s, matching the two sideways moves
    // inserted at 0; change them together. Heights are measured from the landing point, so landing
    // at y = 1 peaks at 3 and then 2.
    seq.Append(engine::TransformTweens::MoveY(t, landing.y + 2, 0.3f).SetEase(engine::Ease::OutQuad))
        .Append(engine::TransformTweens::MoveY(t, landing.y, 0.3f).SetEase(engine::Ease::InQuad))
        .Append(engine::TransformTweens::MoveY(t, landing.y + 1, 0.2f).SetEase(engine::Ease::OutQuad))
        .Append(engine::TransformTweens::MoveY(t, landing.y, 0.2f).SetEase(engine::Ease::InQuad))
        .Insert(0, engine::TransformTweens::MoveX(t, landing.x, 1).SetEase(engine::Ease::Linear))
        .Insert(0, engine::TransformTweens::MoveZ(t, landing.z, 1).SetEase(engine::Ease::Linear));
    if (onLanded) seq.AppendCallback(std::move(onLanded));
    seq.SetDelay(engine::Random::Range(0.0f, 0.2f));
    seq.SetLink(go);
    return seq;
}
