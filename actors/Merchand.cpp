#include "actors/Merchand.h"

#include <algorithm>

#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "world/Parcel.h"

bool Merchand::CanSellToThisMerchand() const {
    const GameController* game = GameController::Instance();
    if (!game) return false;
    return std::any_of(Crops.begin(), Crops.end(), [game](const auto& crop) { return game->Inventory.Contains(crop); });
}

void Merchand::StartAnimation(bool fromInit) {
    if (fromInit) {
        gameObject()->SetActive(true);
        return;
    }
    gameObject()->SetActive(false);
    // Scheduled off the merchant: its own calls stop while it is inactive.
    engine::Ref<Merchand> self(this);
    engine::Tweens::DelayedCall(0.15f, [self] {
        if (Merchand* m = self.Get()) {
            m->gameObject()->SetActive(true);
            Parcel::PopTween(m->transform(), nullptr, 1);
        }
    });
}

void Merchand::FlushSoldAmount() {
    if (!(_soldAmount > HugeNumber(0))) return;
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("Money", false, 1, 1, 1);
    _soldAmount = HugeNumber(0);
}
