/*
 * Shows a diamond landing: a sprite flies from the drop's position to a target in the interface
 * while the drop itself is destroyed at once. What happens on arrival runs in the flight's
 * callback, which therefore captures nothing of the drop. A diamond that was taken plays the
 * collect sound; one refused by the piggy bank goes on to BounceOff. No balance is changed here.
 */
#include "monetisation/HCDrop.h"

#include <string>

#include "core/FarmSoundManager.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "monetisation/PiggyBankButton.h"
#include "ui/FlySprite.h"
#include "ui/UIController.h"

namespace {

void PlayCollect() {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("HCCollect", false, 0.4f, 1, 0.001f);
}

// Prefers the button's picture as the target and falls back to the whole button; null when there
// is no button.
engine::RectTransform* PiggyTarget(UIController& ui) {
    ::PiggyBankButton* button = ui.PiggyBankButton.Get();
    if (button && button->PictoRoot) return button->PictoRoot.Get();
    return button ? engine::RectTransform::Of(button->gameObject()) : nullptr;
}

// A diamond the full bank turned away: it jumps off the button, shrinks and goes back.
void BounceOff(UIController& ui, engine::RectTransform* from) {
    if (FarmSoundManager* sound = FarmSoundManager::Instance())
        sound->PlayOnce("MetalHit" + std::to_string(engine::Random::Range(0, 4)), false, 0.1f, 1, 0.01f, "MetalHit0");
    ::FlySprite* fly = ui.GrabFlySprite();
    if (!fly || !from) return;
    engine::RectTransform* rt = engine::RectTransform::Of(fly->gameObject());
    const engine::Vector3 start = from->transform()->Position();
    fly->Init(ui.HCSprite, start, 0.8f);
    // A random point within 80 units of the start, so bounces differ in direction and length.
    const engine::Vector2 away = engine::Random::InsideUnitCircle() * 80.0f;
    engine::Ref<UIController> owner(&ui);
    engine::Ref<::FlySprite> item(fly);
    auto seq = engine::Sequence::Create();
    // The move runs from 0 to 0.35 s and the shrink overlaps it from 0.2 to 0.4 s; the callback
    // that returns the sprite is appended last.
    seq.Append(engine::TransformTweens::Move(rt->transform(), start + engine::Vector3(away.x, away.y, 0), 0.35f))
        .Insert(0.2f, engine::TransformTweens::Scale(rt->transform(), 0.2f, 0.2f))
        .AppendCallback([owner, item] {
            // Both are looked up again at the end, since the interface may be gone by then.
            if (UIController* u = owner.Get()) u->DropFlySprite(item.Get());
        });
    seq.SetUpdate(true).SetLink(fly->gameObject());
}

}  // namespace

// The amount is ignored: a single sprite flies whatever the drop was worth.
void HCDrop::AddToHCBalance(int) {
    if (UIController* ui = UIController::Instance())
        ui->FlySprite(transform()->Position(), ui->HCRoot.Get(), ui->HCSprite, 0.8f, 0.6f, 0, false, false,
                      [] { PlayCollect(); });
    Destroy();
}

void HCDrop::AddToPiggyBank(bool taken) {
    if (UIController* ui = UIController::Instance()) {
        engine::RectTransform* target = PiggyTarget(*ui);
        // The flight outlasts this call, so the callback holds Refs and checks them on arrival
        // instead of keeping raw pointers.
        engine::Ref<UIController> owner(ui);
        engine::Ref<engine::RectTransform> at(target);
        ui->FlySprite(transform()->Position(), target, ui->HCSprite, 0.8f, 0.6f, 0, false, false,
                      [owner, at, taken] {
                          UIController* u = owner.Get();
                          // The collect sound needs no interface, but the bounce does and is
                          // skipped if the interface has gone.
                          if (taken) PlayCollect();
                          else if (u) BounceOff(*u, at.Get());
                      });
    }
    Destroy();
}
