/*
 * Sells crops while the farmer touches the merchant and keeps the coin, sign, bubble and dance in
 * step with that. Interact marks the contact and calls SellFrame, which either sells a batch
 * through the game controller or opens the bubble with the crops. FrameStep later reads the
 * contact mark and clears it, so a physics step that brings no new touch counts as the end of the
 * contact. Whether the bubble is this merchant's is asked of the bubble itself, because other
 * speakers share it and can take it over.
 */
#include "actors/Merchand.h"

#include <algorithm>
#include <cmath>

#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "ui/UIController.h"
#include "world/CoinDrop.h"
#include "world/Drop.h"
#include "world/FieldSign.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace {
MerchandBubble* Bubble() {
    UIController* ui = UIController::Instance();
    return ui ? ui->Bubble.Get() : nullptr;
}
}  // namespace

// One crop of the list in the inventory is enough; without a game controller the answer is false.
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

// ---- touching and selling ----

void Merchand::Interact(engine::Ref<engine::GameObject> sender) {
    _isInterracting = true;
    SellFrame(sender, nullptr, 1);
}

// A null `fromTransform` means this merchant. The sale's callback holds Refs to the merchant and
// the point, so a coin still to come is dropped if the merchant is gone.
HugeNumber Merchand::SellFrame(engine::Ref<engine::GameObject>, engine::Transform* fromTransform, float speedMultiplier) {
    engine::Transform* point = fromTransform ? fromTransform : transform();
    const bool own = point == transform();
    GameController* game = GameController::Instance();
    const float now = engine::Time::Now();
    if (game && CanSellToThisMerchand() && !game->Inventory.Empty()) {
        SetIsShowingBubble(false);
        SetSignIsVisible(false);
        if (UIController* ui = UIController::Instance()) ui->CloseInventoryGains();
        // For 2.5 seconds after a batch a touch with nothing left to sell opens no bubble, so the
        // price list does not pop up right behind the last sale.
        _dontShowBubbleBefore = now + 2.5f;
        _danceStart = now;
        engine::Ref<Merchand> self(this);
        engine::Ref<engine::Transform> from(point);
        return game->Sell(
            this,
            [self, from](const HugeNumber& gain) {
                if (Merchand* m = self.Get()) m->SpawnCoin(gain, from.Get());
            },
            point, speedMultiplier);
    }
    if (now > _dontShowBubbleBefore) {
        // A touch on the merchant keeps the bubble for one more second, and further touches renew
        // that. For a sale point elsewhere the deadline already lies in the past, which is what
        // makes the FrameStep below close it.
        _hideBubbleAfter = own ? now + 1 : now - 1;
        SetIsShowingBubble(true);
        // A caller from elsewhere gets its bubble taken down again in the same call.
        FrameStep(false);
    }
    return HugeNumber(0);
}

void Merchand::SpawnCoin(const HugeNumber&, engine::Transform* fromTransform) {
    // One buzz per contact, however many coins it brings; FrameStep rearms it when the contact is
    // over.
    if (!_triggeredSellHaptics) {
        GameController::TriggerHaptics(HapticKind::ImpactMedium);
        _triggeredSellHaptics = true;
    }
    const Vector3 start = (fromTransform ? fromTransform : transform())->Position();
    WorldController* worlds = WorldController::Instance();
    // The coin is placed under the world, not under the merchant, so it stays visible if the
    // merchant is switched off.
    engine::GameObject* go = CoinDrop.IsSet() ? CoinDrop.Instantiate(worlds ? worlds->transform() : nullptr) : nullptr;
    ::CoinDrop* coin = go ? go->GetComponent<::CoinDrop>() : nullptr;
    // The sale paid the coins already: the coin only shows them.
    if (!coin) {
        if (go) engine::Object::Destroy(go);
        return;
    }
    engine::Transform* t = go->transform();
    t->SetPosition(start);
    const float heading = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    const float step = engine::Random::Range(1.0f, 2.0f);
    // Lands 1 to 2 units away in a random direction and a quarter unit up: heading 90 degrees with
    // step 1.5 gives an offset of 1.5 in x, 0.25 in y and 0 in z.
    const Vector3 landing = start + Vector3(std::sin(heading) * step, 0.25f, std::cos(heading) * step);
    engine::Ref<::CoinDrop> landed(coin);
    Drop::Bounce(t, landing, [landed] {
        if (::CoinDrop* c = landed.Get()) c->Collect(0.4f);
    });
}

void Merchand::FlushSoldAmount() {
    if (!(_soldAmount > HugeNumber(0))) return;
    SpawnAmountText(_soldAmount);
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->PlayOnce("Money", false, 1, 1, 1);
    // Back to zero after the total was shown, so another flush stays silent until a new gain is
    // added.
    _soldAmount = HugeNumber(0);
}

void Merchand::SpawnAmountText(const HugeNumber& amount) {
    const std::string text = "+" + amount.ToString(1, true);
    engine::Tweens::DelayedCall(0.2f, [text] {
        UIController* ui = UIController::Instance();
        GameController* game = GameController::Instance();
        PlayerController* player = game ? game->Player.Get() : nullptr;
        // The player's position is read when the delay ends, so the text pops up where the farmer
        // is by then.
        if (ui && player) ui->SpawnPoppingText(text, player->transform()->Position() + Vector3(0, 1, 0));
    }).SetLink(gameObject());
    // The cat and the NianShou celebrate with the pets.
}

// ---- the sign and the bubble ----

void Merchand::SetSignIsVisible(bool visible) {
    if (visible == _signIsVisible) return;
    _signIsVisible = visible;
    if (!visible) {
        FieldSign::Remove(_sign);
        return;
    }
    FieldSign* sign = FieldSign::Spawn(SignPrefab);
    if (!sign) return;
    sign->AnimalOffset = 2.4f;
    sign->Init(*this);
    _sign = sign;
}

bool Merchand::IsShowingBubble() const {
    const MerchandBubble* bubble = Bubble();
    return bubble && bubble->Target() == transform();
}

void Merchand::SetIsShowingBubble(bool showing) {
    // Compares with the bubble's present owner: a call to hide it does nothing while another
    // speaker has it, and so cannot close a stranger's bubble.
    if (showing == IsShowingBubble()) return;
    MerchandBubble* bubble = Bubble();
    if (!bubble) return;
    if (showing) {
        bubble->Active(Crops, transform());
        SetSignIsVisible(false);
        return;
    }
    bubble->Desactive();
    // The sign returns once the bubble is closed, but not during a contact and not without
    // something to sell.
    if (_isInterracting) SetSignIsVisible(false);
    else if (CanSellToThisMerchand()) SetSignIsVisible(true);
}

// ---- life cycle ----

void Merchand::Start() {
    const GameController* game = GameController::Instance();
    if (game && game->HideMarchands) {
        if (engine::Animator* anim = Anim.Get()) anim->gameObject()->SetActive(false);
        return;
    }
    SetSignIsVisible(CanSellToThisMerchand());
}

void Merchand::OnEnable() { SetSignIsVisible(CanSellToThisMerchand()); }

void Merchand::OnDisable() {
    // The bubble has to close first: closing it may bring the sign back, and the next call then
    // removes that sign.
    SetIsShowingBubble(false);
    SetSignIsVisible(false);
}

void Merchand::Update() { FrameStep(true); }

void Merchand::FrameStep(bool fromFrame) {
    const float fixedTime = engine::Time::FixedTime();
    // Several frames can fall between two physics steps and read the same fixed time. The first of
    // them judges the contact; the others would find the mark cleared and take a lasting touch for
    // an ended one.
    const bool judged = !fromFrame || fixedTime != _judgedAtFixedTime;
    if (fromFrame) _judgedAtFixedTime = fixedTime;
    if (judged) {
        if (!_isInterracting) {
            // The contact ended: its total shows and the next coin may buzz again.
            if (CanSellToThisMerchand()) {
                if (_soldAmount > HugeNumber(0)) {
                    FlushSoldAmount();
                    SetSignIsVisible(true);
                }
            } else {
                SetSignIsVisible(false);
            }
            _triggeredSellHaptics = false;
        }
        _isInterracting = false;
    }
    const float now = engine::Time::Now();
    if (IsShowingBubble() && now >= _hideBubbleAfter) {
        SetIsShowingBubble(false);
        if (GameController* game = GameController::Instance()) game->CheckAdEvents();
    }
    // A sale at 20 with a HappyDuration of 5 keeps the dance going until 25, and each further
    // batch restarts the count. The start value is the lowest float, so no dance runs before the
    // first sale.
    const bool dancing = now < _danceStart + HappyDuration;
    if (dancing != _isDancing) {
        _isDancing = dancing;
        if (engine::Animator* anim = Anim.Get()) anim->CrossFade(dancing ? "Happy" : "Idle", 0.2f);
    }
}
