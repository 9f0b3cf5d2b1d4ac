#include "world/ParcelDrop.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "world/WorldHooks.h"

void ParcelDrop::Collect(const HugeNumber&, float delay) {
    engine::Ref<ParcelDrop> self(this);
    engine::Tweens::DelayedCall(delay, [self] {
        ParcelDrop* p = self.Get();
        if (!p || p->IsDestroying()) return;
        if (WorldHooks::FlyParcel) WorldHooks::FlyParcel(p->transform()->Position(), 0.8f, 0.6f);
        engine::Tweens::DelayedCall(0.6f, [] {
            if (WorldHooks::RefreshParcelCount) WorldHooks::RefreshParcelCount();
        });
        engine::Object::Destroy(p->gameObject());
    }).SetLink(gameObject());
}
