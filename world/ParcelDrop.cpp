/*
 * Ends the life of a thrown parcel icon: after the delay a UI icon flies on from its position and
 * the dropped object is destroyed.
 */
#include "world/ParcelDrop.h"

#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"

void ParcelDrop::Collect(const HugeNumber&, float delay) {
    engine::Ref<ParcelDrop> self(this);
    engine::Tweens::DelayedCall(delay, [self] {
        ParcelDrop* p = self.Get();
        if (!p || p->IsDestroying()) return;
        if (UIController* ui = UIController::Instance())
            ui->FlyParcel(p->transform()->Position(), ui->CoinSprite, 0.8f, 0.6f, 0);
        // Uses nothing of this drop, which is destroyed just below, so the counter can still
        // refresh 0.6 s later.
        engine::Tweens::DelayedCall(0.6f, [] {
            if (GameController* game = GameController::Instance()) game->RefreshParcelCount();
        });
        engine::Object::Destroy(p->gameObject());
    }).SetLink(gameObject());
}
