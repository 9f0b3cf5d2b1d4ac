/*
 * Takes one land cell from locked, through offered and paid for, to unlocked and set up. Interact
 * moves money into a saved wallet, CheckUnlock compares that wallet with the price, and Unlock
 * clears the lock, then lets neighbours and dependents check whether they can now be offered. A
 * bought unlock also records the purchase and plays an animation, and Init starts the content half
 * a second later. IsLocked drives most branches, while _shouldShowParcel tells Update whether the
 * price sign should be up.
 */
#include "world/Parcel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "actors/AnimalController.h"
#include "actors/Merchand.h"
#include "actors/StuffMover.h"
#include "core/ExtensionMethods.h"
#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "monetisation/AnalyticsManager.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/BorderCollider.h"
#include "world/Dock.h"
#include "world/Field.h"
#include "world/ParcelDrop.h"
#include "world/ParcelPriceController.h"
#include "world/SectionFinal.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::Ease;
using engine::Transform;
using engine::TransformTweens;
using engine::Tweens;
using engine::Vector3;

namespace {
// An empty reference is skipped, so a parcel may leave optional scene parts unset.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}

int CurrentWorldIndex() {
    WorldController* wc = WorldController::Instance();
    return wc ? wc->CurrentWorldIndex : 0;
}

int RewardedAdSeen() {
    GameController* game = GameController::Instance();
    return game && game->Save ? game->Save->RewardedAdSeen : 0;
}

// The loaded world's record; none without a save.
std::shared_ptr<WorldSave> WorldRecord() {
    auto save = GameController::GameSave();
    return save ? save->CurrentWorld() : nullptr;
}

void Sound(const std::string& name, float volume = 1, float pitch = 1) {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play(name, false, volume, pitch);
}
}  // namespace

// The grid cell is worked out from the position on the first call and then kept, so the parcel
// must stand at its final place before anyone asks. Moving it later doesn't change the index.
const ParcelPosition& Parcel::Index() {
    if (!_indexComputed) {
        const Vector3 p = transform()->Position();
        _index = ParcelPosition(WorldController::GetIndexComponent(p.x), WorldController::GetIndexComponent(p.z));
        _indexComputed = true;
    }
    return _index;
}

std::string Parcel::TrackingIndex() { return std::to_string(Index().x) + "_" + std::to_string(Index().y); }

// Nothing is stored here: the price is worked out anew on each call, so it can change while a
// wallet is half full. With a base price of 1000 and an inflation of 2 it is 2000 up to index 19,
// and 1000 from index 20 on.
HugeNumber Parcel::UnlockPriceWithInflation() const {
    WorldController* wc = WorldController::Instance();
    HugeNumber price = UnlockPrice * HugeNumber(wc ? wc->EconomyInflation() : 1);
    if (ParcelPriceController::CurrentIndex() >= 20) price = price * HugeNumber(0.5);
    return price;
}

// Without a wallet record the parcel counts as having received nothing.
HugeNumber Parcel::WalletAmount() const { return _thisParcelWalletSave ? _thisParcelWalletSave->Wallet : HugeNumber(0); }

// The record is fetched only when the amount really changes, so writing zero to an untouched
// parcel ends at the first line. Without a save the amount is dropped.
void Parcel::SetWalletAmount(const HugeNumber& amount) {
    if (amount == WalletAmount()) return;
    if (!_thisParcelWalletSave) {
        auto worldSave = WorldRecord();
        if (!worldSave) return;
        _thisParcelWalletSave = worldSave->GetWalletForParcel(Index(), true);
    }
    _thisParcelWalletSave->Wallet = amount;
}

// Clamped at zero: a wallet of 120 against a price of 100 leaves 0 to pay, not -20.
HugeNumber Parcel::RemainingAmount() const {
    HugeNumber left = UnlockPriceWithInflation() - WalletAmount();
    return left < HugeNumber(0) ? HugeNumber(0) : left;
}

int Parcel::LandBalance() {
    auto worldSave = WorldRecord();
    return worldSave ? worldSave->LandBalance() : 0;
}

WorldSection* Parcel::Section() const { return _section.Get(); }

// An id of -1 means not registered yet, which lets both AwakeInit and Unlock call this without
// adding the parcel twice. If no section covers this x, the id stays -1 and a later call tries
// again.
void Parcel::InitPathFinding() {
    if (_PathFindingId != -1) return;
    WorldController* wc = WorldController::Instance();
    WorldSection* section = wc ? wc->GetSectionForX(transform()->Position().x) : nullptr;
    if (!section) return;
    // The section has to be set before the links are made, because ConnectNeighboringParcel
    // compares the sections of both parcels.
    _section = section;
    _PathFindingId = section->AddToPathFinding(*this);
    // A barn is entered only from the parcel below it: only the link upward may reach a barn,
    // and a barn's own parcel links only downward.
    if (!Barn) {
        ConnectNeighboringParcel(1, 0, false);
        ConnectNeighboringParcel(-1, 0, false);
        ConnectNeighboringParcel(0, 1, true);
    }
    ConnectNeighboringParcel(0, -1, false);
}

// Paths exist only inside one section. The result is empty when either parcel is unregistered or
// the two belong to different sections.
std::optional<std::vector<Parcel*>> Parcel::FindPathTo(Parcel& target) {
    WorldSection* section = Section();
    if (!section || _PathFindingId < 0 || target._PathFindingId < 0 || target.Section() != section) return std::nullopt;
    return section->FindPathTo(*this, target);
}

// Links are made in both directions by whichever parcel registers last. If A opens while B is
// locked, A skips B here; when B opens later, its own call adds A to B and B to A.
void Parcel::ConnectNeighboringParcel(int dx, int dy, bool connectToBarn) {
    WorldController* wc = WorldController::Instance();
    Parcel* other = wc ? wc->GetParcelAtIndex(Index().x + dx, Index().y + dy) : nullptr;
    if (!other || other == this || other->IsLocked || other->Section() != Section()) return;
    if (!connectToBarn && other->Barn) return;
    auto links = [](Parcel& from, Parcel& to) {
        // Two neighbours can each try to link the other, so an existing entry is kept rather than
        // added again.
        for (const auto& p : from._neighboringParcels)
            if (p.Get() == &to) return;
        from._neighboringParcels.emplace_back(&to);
    };
    links(*this, *other);
    links(*other, *this);
}

// The cast gives null for null content as well as for an object that isn't a component, so callers
// need only one check.
engine::GameObject* Parcel::ContentObject(const engine::Object* content) const {
    auto* c = dynamic_cast<const engine::Component*>(content);
    return c ? c->gameObject() : nullptr;
}

void Parcel::SetPOIVisible(bool visible) { SetActive(MinimapPOI, visible); }

// ---- set-up ----

void Parcel::AwakeInit() {
    // Init calls this too, so the flag keeps it to one pass. A second pass would enter this parcel
    // twice in the lists of its dependencies.
    if (_hasBeenAwakeInitied) return;
    _hasBeenAwakeInitied = true;
    // Only a parcel that is already open joins path finding here; a locked one joins at the end of
    // Unlock.
    if (!IsLocked) InitPathFinding();
    // The sign starts at zero size and stays unseen until Update pops it up for an offered parcel.
    if (engine::GameObject* sign = LockedSprite.Get()) sign->transform()->SetLocalScale(Vector3::Zero());
    SetPOIVisible(false);
    SetActive(Bound, true);
    Refresh();
    if (Transform* ground = GroundRoot.Get()) ground->gameObject()->SetActive(!IsBridge && !IsDock);
    // Builds the reverse links: each dependency learns who waits for it, so that its own unlock
    // can refresh this parcel through RefreshDependentsParcels.
    for (const auto& d : ParcelDependencies)
        if (Parcel* dep = d.Get()) dep->ParcelDepedents.emplace_back(this);
}

// A locked parcel only gets its wallet and price label here. After a purchase Unlock calls this
// again with fromInit false, and that pass goes on to start the content.
void Parcel::Init(bool fromInit) {
    AwakeInit();
    // The land requirement is scaled once by the configured cost multiplier.
    if (OverrideLandUnlockPrice > 0 && !_landAdjusted) {
        // Rounded down: a requirement of 5 with a multiplier of 1.5 becomes 7. Init can run twice
        // on one parcel, and without the flag the second run would scale the scaled value again.
        LandUnlockPrice = engine::Mathf::FloorToInt(
            static_cast<float>(static_cast<double>(LandUnlockPrice) * GameController::ParcelCostMultiplier));
        _landAdjusted = true;
    }
    if (IsLocked) {
        auto worldSave = WorldRecord();
        // The lookup may leave this null, which WalletAmount reads as zero. SetWalletAmount then
        // fetches a record at the first payment.
        _thisParcelWalletSave = worldSave ? worldSave->GetWalletForParcel(Index(), false) : nullptr;
        Refresh();
        RefreshUI();
        return;
    }
    SetPOIVisible(false);
    if (Transform* assets = AssetRooot.Get())
        for (Transform* child : assets->Children())
            if (auto* mover = child->gameObject()->GetComponent<StuffMover>()) mover->Init();
    // Unlock switched the tree and the animal off, so they are switched on again before their own
    // set-up runs.
    if (::Tree* tree = Tree.Get()) {
        tree->gameObject()->SetActive(true);
        tree->Init(fromInit);
    }
    if (AnimalController* animal = Animal.Get()) {
        animal->gameObject()->SetActive(true);
        animal->Init(fromInit);
    }
    if (Merchand* merchant = Merchant.Get()) merchant->StartAnimation(fromInit);
    if (::Field* field = Field.Get()) {
        field->InitCells(fromInit);
        if (!fromInit)
            if (UIController* ui = UIController::Instance()) {
                // Only a field that was just bought touches the interface here; during a load this
                // step is left out.
                ui->ReorderInventory();
                ui->RefreshGains();
            }
    }
    GameController* game = GameController::Instance();
    if (IsBridge && game && game->AnimalBoundsPrefab.IsSet()) {
        WorldController* wc = WorldController::Instance();
        if (engine::GameObject* bounds = game->AnimalBoundsPrefab.Instantiate(wc ? wc->transform() : nullptr)) {
            // The bounds hang under the world controller and not under this parcel, so their place
            // has to be set by hand.
            bounds->transform()->SetPosition(transform()->Position());
            bounds->transform()->SetRotation(engine::Quaternion::Identity());
        }
    }
    if (::Barn* barn = Barn.Get()) barn->Init(fromInit);
    // Unlock set this to false, so a bought dock stays closed for the half second until this line.
    if (::Dock* dock = Dock.Get()) dock->Initialized = true;
}

void Parcel::Refresh() {
    SetActive(VisualRoot, !IsLocked);
    SetActive(LockedSprite, IsLocked);
    SetActive(Bound, IsLocked);
}

// ---- offering and the lock sign ----

void Parcel::RefreshUI(bool) {
    // The land requirement comes before the price. With 3 of 5 land the label reads "3/5" and the
    // map marker is hidden; once 5 is reached, the label shows the coins still to pay.
    if (!IsLocked) return;
    const int land = LandBalance();
    if (LandUnlockPrice > 0 && land < LandUnlockPrice) {
        _lockLabel = std::to_string(land) + "/" + std::to_string(LandUnlockPrice);
        _lockShowsLand = true;
        SetPOIVisible(false);
    } else {
        _lockLabel = RemainingAmount().ToString(2, true);
        _lockShowsLand = false;
        // The marker follows the sign, so a parcel that isn't offered yet gets no marker even if
        // its land requirement is met.
        SetPOIVisible(_visible);
    }
    if (engine::Text* label = AmountToUnlockText.Get()) {
        label->SetText(_lockLabel);
        // A long price ("179.23m") is drawn smaller so it stays inside the pill.
        const float room = label->rectTransform()->GetRect().width;
        const float needed = label->PreferredWidth();
        // With a room of 80 and a needed width of 100 the scale is 0.8. Text that fits goes back
        // to 1, which undoes an earlier shrink once the number gets shorter.
        const float scale = needed > room && needed > 0 ? room / needed : 1.0f;
        label->transform()->SetLocalScale(Vector3(scale, scale, 1));
    }
    if (engine::Image* picto = Picto.Get()) picto->Sprite = _lockShowsLand ? LandSprite : CoinSprite;
}

// One locked dependency is enough to hold the parcel back. Empty references are ignored, and an
// empty list counts as met.
bool Parcel::DependenciesAreUnlocked() const {
    for (const auto& d : ParcelDependencies)
        if (Parcel* dep = d.Get(); dep && dep->IsLocked) return false;
    return true;
}

// A parcel is offered when at least one of its four side neighbours is open and its dependencies
// are too; diagonal neighbours don't count. Unlock triggers this on the parcels around it and on
// its dependents.
void Parcel::RefreshSouldShowParcel() {
    WorldController* wc = WorldController::Instance();
    const ParcelPosition i = Index();
    bool touches = false;
    if (wc) {
        const ParcelPosition around[4] = {{i.x, i.y + 1}, {i.x + 1, i.y}, {i.x, i.y - 1}, {i.x - 1, i.y}};
        for (const auto& a : around)
            if (Parcel* p = wc->GetParcelAtIndex(a.x, a.y); p && !p->IsLocked) touches = true;
    }
    const bool offered = touches && DependenciesAreUnlocked();
    // Only the step from not offered to offered acts here, so further refreshes from other
    // neighbours don't announce the parcel again.
    const bool becomes = offered && !_shouldShowParcel;
    _shouldShowParcel = offered;
    if (becomes && IsLocked) {
        SetPOIVisible(true);
        if (GameController* game = GameController::Instance()) game->SubscribeParcelToUnlockableParcels(*this);
    }
}

// _shouldShowParcel is the wanted state and _visible the one on screen. The sign is animated only
// when they differ, while the label is renewed every frame because money and land can change at
// any time.
void Parcel::Update() {
    if (!IsLocked) return;
    if (_shouldShowParcel) {
        if (_inInteraction && _isGivingMoney)
            if (FarmSoundManager* sound = FarmSoundManager::Instance()) {
                // The tick rises in pitch from 1 for an empty wallet to 3 for a full one; a ratio
                // of 0.5 gives 2.
                const double ratio = WalletAmount().Ratio(UnlockPriceWithInflation());
                sound->Tick(1.0f + 2.0f * engine::Mathf::Clamp01(static_cast<float>(ratio)));
            }
        if (!_visible) {
            _visible = true;
            if (engine::GameObject* sign = LockedSprite.Get()) {
                // A shrink may still be running from a moment ago. Left alive, it would work
                // against the pop and hide the sign when it ends.
                Tweens::Kill(sign->transform());
                sign->SetActive(true);
                sign->transform()->SetLocalScale(Vector3::One() * 0.3f);
                TransformTweens::Scale(sign->transform(), 1.0f, 0.3f).SetEase(Ease::OutBack).SetLink(sign);
            }
            SetPOIVisible(true);
            if (GameController* game = GameController::Instance()) game->SubscribeParcelToUnlockableParcels(*this);
        }
        RefreshUI();
    } else if (_visible) {
        _visible = false;
        if (engine::GameObject* sign = LockedSprite.Get()) {
            Tweens::Kill(sign->transform());
            engine::Ref<engine::GameObject> signRef(sign);
            // The sign is switched off only after it has shrunk, otherwise the animation would not
            // be seen. The callback holds a reference that it checks again, as the sign may be
            // gone by then.
            TransformTweens::Scale(sign->transform(), 0.3f, 0.3f)
                .SetEase(Ease::InBack)
                .SetLink(sign)
                .OnComplete([signRef] { SetActive(signRef, false); });
        }
        SetPOIVisible(false);
    }
}

// The flag lasts for one frame at most, so Interact has to set it again for the payment tick to go
// on.
void Parcel::LateUpdate() { _inInteraction = false; }

// ---- paying ----

bool Parcel::IsPlayerNear() const {
    // This is half the edge of the search cube: with a BoxCastExtend of 1 it is 4, so the cube is
    // 8 wide. The tag check below then ignores other objects on the player layer.
    const float half = 3 + BoxCastExtend;
    for (engine::Collider* c : engine::Physics::OverlapBox(transform()->Position(), Vector3(half, half, half),
                                                          engine::Quaternion::Identity(),
                                                          engine::LayerMask::Of(PlayerLayer)))
        if (c->gameObject()->CompareTag("Leader")) return true;
    return false;
}

void Parcel::Interact(engine::Ref<engine::GameObject>) {
    // Payment needs the sign to be up, so a parcel that isn't offered takes no money even if the
    // player stands next to it.
    if (!IsLocked || !IsPlayerNear() || !_visible) return;
    if (LandUnlockPrice > 0 && LandBalance() < LandUnlockPrice) return;
    _inInteraction = true;
    const int frame = engine::Time::FrameCount();
    // Holding counts only if the last payment was exactly one frame ago. A single missed frame, or
    // a second call within the same frame, starts the offer again at 1.
    _consecutiveUnlocking = frame - _lastFrameDonated == 1;
    const float dt = engine::Time::DeltaTime();
    if (_consecutiveUnlocking) {
        _timerToIncreaseDonation -= dt;
        if (_timerToIncreaseDonation <= 0) {
            _timerToIncreaseDonation = _timeToIncreaseDonation;
            // The offer grows in steps while the player stays: 1, then 3.5, then 12.25, one step
            // each time the timer runs out.
            _amountToGive = _amountToGive * HugeNumber(3.5);
        }
    } else {
        _timerToIncreaseDonation = _timeToIncreaseDonation;
        _amountToGive = HugeNumber(1);
    }
    const HugeNumber price = UnlockPriceWithInflation();
    // After the halving a wallet may hold more than the price: nothing more is asked then.
    const HugeNumber remaining = RemainingAmount();
    // This equals dt / 4, so a player with enough money fills the price in about four seconds at
    // any frame rate. At 60 frames per second a price of 24000 gives a step of 100. A frame time
    // of zero gives a share of zero.
    const float share = 1.0f / (4.0f / dt);
    HugeNumber step = price * HugeNumber(share);
    step.Round();
    GameController* game = GameController::Instance();
    const HugeNumber balance = game ? game->CurrencyAmount() : HugeNumber(0);
    const HugeNumber cap = balance * HugeNumber(share);
    // The step is also limited by what the player owns: with a balance of 12000 in the same frame
    // the cap is 50, so the step drops from 100 to 50.
    if (step > cap) step = cap;
    // With an empty purse this is false, and Update then plays no tick although the player is
    // still standing there.
    _isGivingMoney = cap != HugeNumber(0);
    // The step is a lower bound only. An offer that has already grown past it is kept.
    if (_amountToGive < step) _amountToGive = step;
    // The last payment is cut to what is left, so paying never pushes the wallet over the price.
    const HugeNumber give = _amountToGive <= remaining ? _amountToGive : remaining;
    HugeNumber taken(0);
    if (give > HugeNumber(0) && game) taken = game->SpendMoney(give);
    // The wallet is credited with what SpendMoney returns and not with the amount asked for.
    SetWalletAmount(WalletAmount() + taken);
    // Checked even when nothing was taken: if the price has fallen below what the wallet holds,
    // the parcel opens here without further payment.
    CheckUnlock(false);
    _lastFrameDonated = frame;
}

void Parcel::CheckUnlock(bool fromInit) {
    if (!IsLocked) {
        SetActive(Bound, false);
        return;
    }
    const HugeNumber price = UnlockPriceWithInflation();
    // An overfull wallet counts as paid, and so does an empty one when the price is zero.
    if (WalletAmount() >= price) {
        Unlock(fromInit);
        // The wallet goes only after Unlock has run. The pointer is dropped along with it, so that
        // later reads give zero and not the old amount.
        if (auto worldSave = WorldRecord()) worldSave->RemoveWalletForParcel(Index());
        _thisParcelWalletSave.reset();
        // This index feeds the price: going from 19 to 20 halves the price of the parcels still
        // locked.
        ParcelPriceController::SetCurrentIndex(ParcelPriceController::CurrentIndex() + 1);
    }
    GameController* game = GameController::Instance();
    // A parcel just bought needs no hint toward a cheaper one.
    if (!fromInit && game && IsLocked) {
        // The hint needs another parcel that is strictly cheaper; equal prices give none. Payment
        // calls this each frame, so the hint may be raised many times in a row.
        Parcel* cheapest = game->CheapestParce();
        if (cheapest && cheapest != this && price > cheapest->UnlockPriceWithInflation())
            game->PlayerIsBuyingWrongParcel(*this, *cheapest);
    }
}

// ---- unlocking ----

void Parcel::Unlock(bool fromInit) {
    // A second call does nothing. The flag is cleared before all else because the path links, the
    // neighbours' refresh and Init read it further on.
    if (!IsLocked) return;
    IsLocked = false;
    WorldController* wc = WorldController::Instance();
    if (wc) wc->CropsLevelNeedRefresh = true;
    SetActive(MiniMapCell, true);
    SetPOIVisible(false);
    GameController* game = GameController::Instance();
    if (game) {
        game->UnsubscribeParcelToUnlockableParcels(*this);
        game->RevokeKaeporaGaebora(false);
    }

    // Only one unlock sound is played: the barn's comes first, then the bridge's, then the general
    // one.
    bool soundPlayed = false;
    // Content is hidden until Init, so it appears after the ground and not before it.
    auto deactivate = [this](const engine::Object* content) {
        if (engine::GameObject* go = ContentObject(content)) go->SetActive(false);
    };
    deactivate(Tree.Get());
    deactivate(Animal.Get());
    deactivate(Merchant.Get());
    if (Barn) {
        deactivate(Barn.Get());
        if (!fromInit) {
            Sound("BarnUnlock");
            soundPlayed = true;
        }
    }
    if (::Dock* dock = Dock.Get()) dock->Initialized = false;
    if (Fisheman)
        if (auto worldSave = WorldRecord()) worldSave->FishermanUnlock = true;

    // A load shows the ground at once, with no animation, sound, tracking or recording. Init isn't
    // scheduled in this branch, so the caller has to run it to bring the hidden content back.
    if (fromInit) {
        SetActive(LockedSprite, false);
        SetActive(VisualRoot, true);
        SetActive(Bound, false);
    } else {
        auto save = GameController::GameSave();
        const float playTime = save ? save->PlayTime : 0.0f;
        const int world = CurrentWorldIndex();
        // Sent at most once per save, thanks to the saved flag. It needs more than 9 rewarded ads
        // seen and the parcel at (-8, -1) already open.
        if (save && !save->BridgeRVTracked && RewardedAdSeen() > 9 && wc) {
            Parcel* bridge8 = wc->GetParcelAtIndex(-8, -1);
            if (bridge8 && !bridge8->IsLocked) {
                save->BridgeRVTracked = true;
                AnalyticsManager::TrackDesignEvent("10rv_watched_and_bridge8", 0);
            }
        }
        // World 0 has no number in the event name: "UnlockPlayTime:" there, but "UnlockPlayTime2:"
        // in world 2.
        if (!TrackingID.empty())
            AnalyticsManager::TrackDesignEvent(world == 0 ? "UnlockPlayTime:" + TrackingID
                                                          : "UnlockPlayTime" + std::to_string(world) + ":" + TrackingID,
                                               playTime);
        if (IsBridge) {
            AnalyticsManager::TrackDesignEvent("UnlockBridge" + TrackingIndex(), 0);
            if (!soundPlayed) {
                Sound("BridgeUnlock");
                soundPlayed = true;
            }
        }
        // Cleared by EndUnlockAnimation, which both branches below reach.
        IsInUnlockAnim = true;
        // The purchase is recorded before the animation, so a game killed meanwhile keeps it
        // (and cannot charge it, nor count it, twice).
        if (game) game->UnlockParcel(Index());
        if (engine::GameObject* sign = LockedSprite.Get()) {
            Tweens::Kill(sign->transform());
            engine::Ref<engine::GameObject> signRef(sign);
            TransformTweens::Scale(sign->transform(), 0.3f, 0.2f)
                .SetEase(Ease::InQuad)
                .SetUpdate(true)
                .SetLink(sign)
                .OnComplete([signRef] { SetActive(signRef, false); });
        }
        TrackUnlockParcel();
        if (!soundPlayed) Sound("ParcelUnlock");

        if (Transform* assets = AssetRooot.Get()) {
            // The counter is shared because the callbacks run after this method has returned. Each
            // plop is a little higher than the one before: 0.8, 0.9, 1.0 and so on.
            auto pops = std::make_shared<int>(0);
            int k = 0;
            for (Transform* deco : ExtensionMethods::GetTransformsWithTagRecursively(assets, "Decoration")) {
                // Decoration that is already off is left off, since the pop would switch it on. It
                // also uses up no delay slot.
                if (!deco->gameObject()->activeSelf()) continue;
                deco->gameObject()->SetActive(false);
                engine::Ref<Transform> decoRef(deco);
                // The pieces follow each other by 0.05 seconds: the first comes after 0.35, the
                // third after 0.45.
                Tweens::DelayedCall(
                    0.35f + 0.05f * static_cast<float>(k++),
                    [decoRef, pops] {
                        Transform* d = decoRef.Get();
                        if (!d) return;
                        Parcel::PopTween(
                            d,
                            [decoRef] {
                                if (Transform* t = decoRef.Get())
                                    if (auto* mover = t->gameObject()->GetComponent<StuffMover>()) mover->Init();
                            },
                            1);
                        Sound("Plop", 1, 0.8f + 0.1f * static_cast<float>((*pops)++));
                    },
                    false)
                    .SetLink(gameObject());
            }
        }
        engine::Ref<Parcel> self(this);
        // The ground starts to grow at 0.25 seconds and is done at 0.65, so the content set up
        // here at 0.5 joins while it is still settling.
        Tweens::DelayedCall(0.5f, [self] {
            if (Parcel* p = self.Get()) p->Init(false);
        }).SetLink(gameObject());
        GameController::TriggerHaptics(HapticKind::ImpactMedium);
        if (engine::GameObject* visual = VisualRoot.Get()) {
            // Only the width and depth start small; the height stays at full size. The ground
            // itself is switched on when the delayed tween starts.
            visual->transform()->SetLocalScale(Vector3(0.4f, 1, 0.4f));
            TransformTweens::Scale(visual->transform(), 1.0f, 0.4f)
                .SetDelay(0.25f)
                .SetEase(Ease::OutBack, 2)
                .SetUpdate(true)
                .SetLink(gameObject())
                .OnStart([self] {
                    if (Parcel* p = self.Get()) {
                        SetActive(p->VisualRoot, true);
                        SetActive(p->Bound, false);
                    }
                })
                .OnComplete([self] {
                    if (Parcel* p = self.Get()) p->EndUnlockAnimation();
                });
        } else {
            // With no visual there is no tween to end the animation, so it is ended directly.
            EndUnlockAnimation();
        }
    }

    // These steps need IsLocked to be false already: path links are refused to locked parcels, and
    // the neighbours ask whether this one is open.
    InitPathFinding();
    RefreshParcelAround(this);
    // Dependents may lie anywhere on the map, so refreshing the four sides alone could miss them.
    RefreshDependentsParcels();
    if (World* w = wc ? wc->CurrentWorld() : nullptr)
        if (SectionFinal* final = w->SectionFinal.Get()) final->RefreshEndSection();
    // The load rebuilds the fence once all its parcels are set up.
    if (BorderCollider* fence = BorderCollider::Instance(); fence && !fromInit) fence->Refresh();
    // A tutorial that targets a barn doesn't move on here.
    if (TutoManager* tutorial = TutoManager::Instance(); tutorial && tutorial->TutoTargetParcel.Get() == this && !Barn)
        tutorial->ChoseNextTarget();
    if (game) game->RevokeKaeporaGaebora(false);
}

// Runs when the ground has grown. The land icon follows after 0.5 seconds and the currency drop
// after 2, both tied to this object so that they end with it.
void Parcel::EndUnlockAnimation() {
    SetActive(LockedSprite, false);
    SetActive(Bound, false);
    IsInUnlockAnim = false;
    engine::Ref<Parcel> self(this);
    if (AddPointWhenUnlock) {
        Tweens::DelayedCall(0.5f, [self] {
            if (Parcel* p = self.Get()) p->SpawnParcelIcon();
        }).SetLink(gameObject());
        Tweens::DelayedCall(2.0f, [self] {
            Parcel* p = self.Get();
            if (GameController* game = GameController::Instance(); p && game)
                game->SpawnHCDrop(game->UnlockHCGainAmount, p->transform()->Position(), true);
        }).SetLink(gameObject());
    }
    // A field or a tree shows its level text one second later, other produce at once. A parcel
    // without produce passes null, which is ignored.
    UpgradeProduceLevel(GetCrop(), (Field || Tree) ? 1.0f : 0.0f);
    if (IsBridge) UpgradeProduceLevel(engine::Resources::Load<CropData>(CropData::ResourcePath("SmallFish")), 0);
}

void Parcel::TrackUnlockParcel() {
    std::string name;
    // The first match names the event, so a bridge that also has a merchant is counted as a
    // bridge. If nothing matches, no event is sent. A barn at (3, -2) gives "Unlock:Barn:3_-2" in
    // world 0.
    if (Barn) name = "Barn";
    else if (IsBridge) name = "Bridge";
    else if (Dock || IsDock) name = "Boat";
    else if (Merchant) name = "Merchant";
    else if (AnimalController* a = Animal.Get(); a && a->Loot) name = a->Loot->TrackingName;
    else if (::Tree* t = Tree.Get(); t && t->Data) name = t->Data->TrackingName;
    else if (::Field* f = Field.Get(); f && f->Crop) name = f->Crop->TrackingName;
    if (name.empty()) return;
    const int world = CurrentWorldIndex();
    auto save = GameController::GameSave();
    const std::string prefix = world == 0 ? "Unlock:" : "Unlock" + std::to_string(world) + ":";
    AnalyticsManager::TrackDesignEvent(prefix + name + ":" + TrackingIndex(), save ? save->PlayTime : 0.0f);
}

void Parcel::RefreshParcelAround(Parcel* ignore) {
    WorldController* wc = WorldController::Instance();
    if (!wc) return;
    const ParcelPosition i = Index();
    const ParcelPosition around[4] = {{i.x, i.y + 1}, {i.x + 1, i.y}, {i.x, i.y - 1}, {i.x - 1, i.y}};
    for (const auto& a : around)
        if (Parcel* p = wc->GetParcelAtIndex(a.x, a.y); p && p != ignore) p->RefreshSouldShowParcel();
}

void Parcel::RefreshDependentsParcels() {
    for (const auto& d : ParcelDepedents)
        if (Parcel* p = d.Get()) p->RefreshSouldShowParcel();
}

// The callback keeps its own copy of the place and a share in the crop, so it doesn't need to
// reach back into the parcel after the delay.
void Parcel::UpgradeProduceLevel(const std::shared_ptr<CropData>& crop, float delay) {
    if (!crop) return;
    const Vector3 at = transform()->Position() + Vector3(0, 2, 0);
    auto show = [crop, at] {
        if (UIController* ui = UIController::Instance()) ui->SpawnProduceLevelText(crop, at);
    };
    if (delay <= 0) {
        show();
        return;
    }
    Tweens::DelayedCall(delay, show).SetLink(gameObject());
}

// ---- animations ----

void Parcel::PopTween(Transform* asset, std::function<void()> onComplete, float jumpyness) {
    if (!asset) return;
    // Size and height are read before the shrink because the tweens must end on them. A second pop
    // during the first would take the squashed size as the normal one.
    const Vector3 s = asset->LocalScale();
    const float y = asset->LocalPosition().y;
    asset->SetLocalScale(s * 0.2f);
    asset->gameObject()->SetActive(true);
    engine::GameObject* link = asset->gameObject();
    // The asset rises for 0.3 seconds and bounces back down by 0.7. Meanwhile it is squashed for
    // 0.1 and then springs back for 2, so onComplete comes at 2.1 seconds, well after the landing.
    TransformTweens::LocalMoveY(asset, y + jumpyness, 0.3f).SetEase(Ease::OutQuad).SetLink(link);
    TransformTweens::LocalMoveY(asset, y, 0.4f).SetDelay(0.3f).SetEase(Ease::OutBounce).SetLink(link);
    TransformTweens::Scale(asset, Vector3(1.2f * s.x, 0.5f * s.y, 1.2f * s.z), 0.1f).SetEase(Ease::OutQuad).SetLink(link);
    TransformTweens::Scale(asset, s, 2.0f)
        .SetDelay(0.1f)
        .SetEase(Ease::OutElastic, 1.55f)
        .SetLink(link)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
}

void Parcel::SpawnParcelIcon() {
    if (!ParcelDrop.IsSet()) return;
    WorldController* wc = WorldController::Instance();
    engine::GameObject* icon = ParcelDrop.Instantiate(wc ? wc->transform() : nullptr);
    if (!icon) return;
    Transform* t = icon->transform();
    const Vector3 start = transform()->Position();
    t->SetPosition(start);
    // A random direction and a distance of 1 to 2 units put the landing point on a ring around the
    // parcel's centre, so several icons don't land in one spot.
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::Mathf::Deg2Rad;
    const float distance = engine::Random::Range(1.0f, 2.0f);
    const Vector3 target = start + Vector3(std::cos(angle), 0, std::sin(angle)) * distance;
    const Vector3 scale = t->LocalScale();
    t->SetLocalScale(scale * 0.2f);
    TransformTweens::Scale(t, scale, 0.2f).SetEase(Ease::OutBack).SetLink(icon);
    engine::Ref<::ParcelDrop> drop(icon->GetComponent<::ParcelDrop>());
    // Two hops, the second half as high, take 0.3 + 0.3 + 0.2 + 0.2 = 1 second. The sideways
    // slides start at 0 and last 1 second as well, so the icon reaches its target as it lands, and
    // only then is it collected.
    auto seq = engine::Sequence::Create();
    seq.Append(TransformTweens::MoveY(t, start.y + 2, 0.3f).SetEase(Ease::OutQuad))
        .Append(TransformTweens::MoveY(t, start.y, 0.3f).SetEase(Ease::InQuad))
        .Append(TransformTweens::MoveY(t, start.y + 1, 0.2f).SetEase(Ease::OutQuad))
        .Append(TransformTweens::MoveY(t, start.y, 0.2f).SetEase(Ease::InQuad))
        .Insert(0, TransformTweens::MoveX(t, target.x, 1).SetEase(Ease::Linear))
        .Insert(0, TransformTweens::MoveZ(t, target.z, 1).SetEase(Ease::Linear))
        .AppendCallback([drop] {
            if (::ParcelDrop* d = drop.Get()) d->Collect(HugeNumber(0), 0.2f);
        });
    seq.SetDelay(engine::Random::Range(0.0f, 0.2f));
    seq.SetLink(icon);
}

void Parcel::POIBlink() {
    engine::GameObject* poi = MinimapPOI.Get();
    auto* sprite = poi ? poi->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    // The blink loops without end, so an earlier one is stopped first; otherwise two would write
    // the same colour.
    _blinkTween.Kill();
    engine::Ref<engine::SpriteRenderer> s(sprite);
    _blinkTween = engine::Tween::To<engine::Color>(
                      [s] { return s ? s->Color : engine::Color::White(); },
                      [s](engine::Color c) {
                          if (s) s->Color = c;
                      },
                      engine::Color::Green(), 0.2f)
                      .SetLoops(-1, engine::LoopType::Yoyo)
                      .SetLink(poi);
}

void Parcel::POIStopBlink() {
    _blinkTween.Kill();
    engine::GameObject* poi = MinimapPOI.Get();
    auto* sprite = poi ? poi->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!sprite) return;
    engine::Ref<engine::SpriteRenderer> s(sprite);
    // Stopping the loop leaves the marker at whatever tint it had, so a short fade brings it back
    // to white.
    engine::Tween::To<engine::Color>([s] { return s ? s->Color : engine::Color::White(); },
                                     [s](engine::Color c) {
                                         if (s) s->Color = c;
                                     },
                                     engine::Color::White(), 0.2f)
        .SetLink(poi);
}

// ---- produce ----

std::shared_ptr<CropData> Parcel::GetCrop() const {
    // The animal comes before the tree and the tree before the field. The first one present
    // decides, even if its own crop is null.
    if (AnimalController* a = Animal.Get()) return a->Loot;
    if (::Tree* t = Tree.Get()) return t->Data;
    if (::Field* f = Field.Get()) return f->Crop;
    return nullptr;
}

HugeNumber Parcel::GetAverageGainPerMinute(const CropLevelMap* levels, const World* world) const {
    if (!world) {
        WorldController* wc = WorldController::Instance();
        // Passing no world means the current one.
        world = wc ? wc->CurrentWorld() : nullptr;
    }
    float units = 0;
    std::shared_ptr<CropData> produce;
    if (AnimalController* a = Animal.Get(); a && a->Loot) {
        produce = a->Loot;
        const float cycle = world ? world->GetCropDropGenericTime(*produce) : 1.0f;
        // With an average drop of 2 and a cycle of 30 seconds this is 2 / 0.5 = 4 units a minute.
        // Without a world the cycle counts as one second.
        units = produce->DropAmount.GetAverage() / (cycle / 60.0f);
    } else if (::Tree* t = Tree.Get()) {
        produce = t->Data;
        if (produce) {
            const float cycle = world ? world->GetCropDropGenericTime(*produce) : 1.0f;
            // Each fruit slot yields once per cycle: 6 slots at 30 seconds give 12 a minute.
            units = static_cast<float>(t->Fruits.size()) / (cycle / 60.0f);
        }
    } else if (::Field* f = Field.Get()) {
        produce = f->Crop;
        // A field counts as a flat 20 units a minute, whatever its crop or its number of cells.
        units = 20;
    }
    if (!produce) return HugeNumber(0);
    return HugeNumber(units) * GameController::GetCropPrice(produce, levels, world);
}

HugeNumber Parcel::GetAverageGainPerMinuteWithInflation(const CropLevelMap* levels, const World* world) const {
    WorldController* wc = WorldController::Instance();
    return GetAverageGainPerMinute(levels, world) * HugeNumber(wc ? wc->EconomyInflation() : 1);
}

// A result of -1 means the parcel has no animal, tree or field.
int Parcel::GetUnlockOrder() const {
    if (AnimalController* a = Animal.Get()) return a->UnlockOrder;
    if (::Tree* t = Tree.Get()) return t->UnlockOrder;
    if (::Field* f = Field.Get()) return f->UnlockOrder;
    return -1;
}

// ---- walkable sides ----

Parcel* Parcel::NeighborAt(Neighbor side) const {
    // A list shorter than the side's number gives null, which callers treat as a closed side.
    const size_t i = static_cast<size_t>(side);
    return i < Neighbors.size() ? Neighbors[i].Get() : nullptr;
}

bool Parcel::IsSideBlocked(Neighbor side, const Vector3& position) const {
    const Parcel* next = NeighborAt(side);
    // A missing or locked neighbour closes the whole side, whatever the position.
    if (!next || next->IsLocked) return true;
    auto closed = [next](Neighbor s) {
        const Parcel* p = next->NeighborAt(s);
        return !p || p->IsLocked;
    };
    const Vector3 d = position - transform()->Position();
    constexpr float kNoLimit = std::numeric_limits<float>::infinity();
    const bool sideways = side == Neighbor::RIGHT || side == Neighbor::LEFT;
    // Entering sideways, the neighbour's closed top and bottom edges bound z; up or down, its
    // closed left and right edges bound x.
    const Neighbor low = sideways ? Neighbor::DOWN : Neighbor::LEFT;
    const Neighbor high = sideways ? Neighbor::UP : Neighbor::RIGHT;
    // A side that is open on the neighbour sets no limit. Going right into a parcel whose top is
    // closed with a padding of 2 and whose bottom is open, a z offset of 2.5 is blocked, while 1.5
    // and -5 pass.
    const float a = closed(low) ? next->Padding[static_cast<size_t>(low)] : kNoLimit;
    const float b = closed(high) ? next->Padding[static_cast<size_t>(high)] : kNoLimit;
    const float offset = sideways ? d.z : d.x;
    return offset < -a || offset > b;
}
