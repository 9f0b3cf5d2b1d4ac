#include "world/Drop.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "world/WorldHooks.h"

void Drop::Init(const std::shared_ptr<CropData>& type, bool) { _type = type; }

void Drop::Collect(float delay, int value) {
    engine::Ref<Drop> self(this);
    engine::Tweens::DelayedCall(delay, [self, value] {
        Drop* d = self.Get();
        if (!d || d->IsDestroying()) return;
        if (WorldHooks::AddToInventory) WorldHooks::AddToInventory(d->_type, value, false);
        if (WorldHooks::UpdateCropsSave) WorldHooks::UpdateCropsSave();
        if (WorldHooks::FlyCrop) {
            engine::Transform* from = d->DropCenter ? d->DropCenter.Get() : d->transform();
            WorldHooks::FlyCrop(d->_type, from->Position(), 0.6f);
        }
        d->Destroy();
    }).SetLink(gameObject());
}

void Drop::Attract(engine::Ref<engine::Transform> target, std::function<void()> onDropReachedTargetEvent) {
    engine::Ref<Drop> self(this);
    const engine::Vector3 start = transform()->Position();
    engine::Tweens::Float(0, 1, 0.5f,
                          [self, target, start](float t) {
                              Drop* d = self.Get();
                              engine::Transform* to = target.Get();
                              if (!d || !to) return;
                              const float arc = 2.0f * (1.0f - (2.0f * t - 1.0f) * (2.0f * t - 1.0f));
                              d->transform()->SetPosition(engine::Vector3::LerpUnclamped(start, to->Position(), t) +
                                                          engine::Vector3(0, arc, 0));
                          })
        .SetEase(engine::Ease::InQuad)
        .SetLink(gameObject())
        .OnComplete([self, cb = std::move(onDropReachedTargetEvent)] {
            if (Drop* d = self.Get()) d->Destroy();
            if (cb) cb();
        });
}

void Drop::Destroy() { engine::Object::Destroy(gameObject()); }
