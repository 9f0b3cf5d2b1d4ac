/*
 * Chains delayed calls that send a coin to the counter and then destroy it; the paying variant
 * books the money in a separate call just before the flight starts.
 */
#include "world/CoinDrop.h"

#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"

void CoinDrop::FlyAndGo() {
    if (UIController* ui = UIController::Instance()) ui->FlyCoin(transform()->Position(), 0.8f, 0.6f, 0);
    engine::Object::Destroy(gameObject());
}

void CoinDrop::Collect(const HugeNumber& value, float delay) {
    engine::Ref<CoinDrop> self(this);
    // With a delay of 0.5 the coin flies at 1.0 s and the money arrives 0.9 s later, at 1.9 s. A
    // coin destroyed before it flies pays nothing.
    engine::Tweens::DelayedCall(2 * delay, [self, value, delay] {
        CoinDrop* c = self.Get();
        if (!c || c->IsDestroying()) return;
        // The money comes even when the coin is gone by then.
        engine::Tweens::DelayedCall(delay + 0.4f, [value] {
            if (GameController* game = GameController::Instance()) game->AddMoney(value);
        }).SetTarget(GameController::PickUpsInFlight());
        // Destroys the coin, so the payment above holds only the value and no reference to it.
        c->FlyAndGo();
    }).SetLink(gameObject());
}

void CoinDrop::Collect(float delay) {
    engine::Ref<CoinDrop> self(this);
    engine::Tweens::DelayedCall(delay, [self] {
        if (CoinDrop* c = self.Get(); c && !c->IsDestroying()) c->FlyAndGo();
    }).SetLink(gameObject());
}
