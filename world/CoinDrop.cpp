#include "world/CoinDrop.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "world/WorldHooks.h"

void CoinDrop::FlyAndGo() {
    if (WorldHooks::FlyCoin) WorldHooks::FlyCoin(transform()->Position(), 0.8f, 0.6f);
    engine::Object::Destroy(gameObject());
}

void CoinDrop::Collect(const HugeNumber& value, float delay) {
    engine::Ref<CoinDrop> self(this);
    engine::Tweens::DelayedCall(2 * delay, [self, value, delay] {
        CoinDrop* c = self.Get();
        if (!c || c->IsDestroying()) return;
        // The money comes even when the coin is gone by then.
        engine::Tweens::DelayedCall(delay + 0.4f, [value] {
            if (WorldHooks::AddMoney) WorldHooks::AddMoney(value);
        });
        c->FlyAndGo();
    }).SetLink(gameObject());
}

void CoinDrop::Collect(float delay) {
    engine::Ref<CoinDrop> self(this);
    engine::Tweens::DelayedCall(delay, [self] {
        if (CoinDrop* c = self.Get(); c && !c->IsDestroying()) c->FlyAndGo();
    }).SetLink(gameObject());
}
