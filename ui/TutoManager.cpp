/*
 * Chooses where the tutorial arrow leads, and shows or hides the pointing hand. Init finds the
 * loaded world's TutoPlug, and ChoseNextTarget takes its first parcel not yet unlocked as the
 * goal. While there is a goal, Update runs RefreshTarget each frame, which weighs ripe trees,
 * coins, the barn and carried crops and hands a transform to the arrow through Aim. The last tree
 * or field led to is remembered between frames, to tell when a harvest is used up. The tutorial
 * hand and the UI hand share one animator and one Hand object.
 */
#include "ui/TutoManager.h"

#include "core/FarmSave.h"
#include "core/GameController.h"
#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "monetisation/VornAdsManager.h"
#include "ui/ButtonBike.h"
#include "ui/TutoArrow.h"
#include "ui/TutoPlug.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}
// The share of the tree's fruit slots that hold a fruit now.
float FruitRatio(const Tree& tree) { return tree.Fillratio(); }
// A missing parcel counts as locked.
bool Unlocked(const Parcel* p) { return p && !p->IsLocked; }
}  // namespace

// ShowTutoHand passes these names to the animator's Play, so they must match its states.
const char* TutoManager::StateName(TutoState state) {
    switch (state) {
        case TutoState::Infinity: return "Infinity";
        case TutoState::Horizontal: return "Horizontal";
        case TutoState::Vertical: return "Vertical";
        case TutoState::TapTap: return "TapTap";
        case TutoState::None: break;
    }
    return "None";
}

// ---- life ----

void TutoManager::Awake() {
    _instance = this;
    engine::Ref<TutoManager> self(this);
    VornAdsManager::OnConfigRefreshed.Subscribe(
        [self] {
            // A config that arrives before ChoseNextTarget has set isInitWithTuto refreshes
            // nothing.
            if (TutoManager* t = self.Get(); t && t->isInitWithTuto) t->RefreshBtns();
        },
        this);
    HideTutoHand();
}

void TutoManager::Start() { HideUIHand(); }

void TutoManager::OnDestroy() {
    _pendingUIHand.Kill();
    // Another manager may have taken the slot in its own Awake, and that entry must stay.
    if (_instance == this) _instance = nullptr;
}

void TutoManager::Update() {
    if (TutoTargetParcel) {
        // Worked out afresh each frame, since coins, fruit and inventory change in between.
        RefreshTarget();
    } else if (::TutoArrow* arrow = TutoArrow.Get(); arrow && arrow->Target()) {
        // With no goal the arrow is cleared once; later frames find it without a target and skip
        // it.
        arrow->SetTarget(nullptr);
    }
}

// ---- the steps ----

void TutoManager::Init() {
    World* world = WorldController::LoadedWorld();
    TutoPlug* plug = world ? world->gameObject()->GetComponent<TutoPlug>() : nullptr;
    if (!plug) return;
    _tutoPlug = engine::Ref<TutoPlug>(plug);
    ChoseNextTarget();
}

// The goal does not move on by itself when its parcel is unlocked: Update keeps using
// TutoTargetParcel until this runs again.
void TutoManager::ChoseNextTarget() {
    TutoPlug* plug = _tutoPlug.Get();
    if (!plug) return;
    auto save = GameController::GameSave();
    int step = -1;
    for (size_t i = 0; i < plug->TutoParcels.size(); ++i) {
        const Parcel* p = plug->TutoParcels[i].Get();
        // A missing parcel stops the search just as a locked one does. With parcels 0 and 1 open
        // and 2 locked, step is 2; with all open it stays -1, which means the tutorial is over.
        if (!p || p->IsLocked) {
            step = static_cast<int>(i);
            break;
        }
    }
    if (step >= 0) {
        if (save) save->LastTutoStep = step;
        TutoTargetParcel = plug->TutoParcels[static_cast<size_t>(step)];
        // A step whose parcel is missing from the world cannot be pointed at: the tutorial
        // stops pointing for this session and is not marked done, so the next start tries again.
        if (!TutoTargetParcel)
            engine::Log::Warningf("[Tuto] Step {} of the world's tutorial names no parcel: no pointing until the next start",
                                  step);
    } else {
        // TutoFinished keeps OnTutoEnded from running again on a save that has already ended the
        // tutorial.
        if (save && !save->TutoFinished) {
            if (UIController* ui = UIController::Instance()) ui->OnTutoEnded();
            save->TutoFinished = true;
        }
        TutoTargetParcel.Reset();
    }
    isInitWithTuto = true;
    const Parcel* target = TutoTargetParcel.Get();
    engine::Log::Infof("[Tuto] Next target is: {}", target ? target->gameObject()->Name() : std::string("none"));
}

// ---- aiming ----

void TutoManager::Aim(engine::Transform* target, const Vector3& overridePoint) {
    if (::TutoArrow* arrow = TutoArrow.Get()) arrow->SetTarget(target, overridePoint);
}

void TutoManager::RefreshTarget() {
    _targetTreeOrBarn = TargetTree = TargetField = false;
    TutoPlug* plug = _tutoPlug.Get();
    Parcel* step = TutoTargetParcel.Get();
    if (!plug || !step) return;
    GameController* game = GameController::Instance();
    Tree* tree = plug->TutoTree.Get();
    Barn* barn = plug->TutoBarn.Get();
    Parcel* merchant = plug->MerchantParcel.Get();

    // A nearly full tutorial tree comes before everything else, even a step the player can already
    // pay for: 19 of 20 slots, 0.95, is enough.
    if (tree && Unlocked(tree->Parcel.Get()) && FruitRatio(*tree) > 0.9f) {
        Aim(tree->Parcel.Get()->transform());
        _lastTree = engine::Ref<Tree>(tree);
        // Setting one of _lastTree and _lastField clears the other, so the merchant test below
        // judges only the latest source.
        _lastField.Reset();
        _targetTreeOrBarn = TargetTree = true;
        return;
    }
    const HugeNumber coins = game ? game->CurrencyAmount() : HugeNumber(0);
    Parcel* barnParcel = barn ? barn->Parcel.Get() : nullptr;
    const bool workerBought = barn && plug->CornData && barn->IsWorkerOfCropTypeUnlocked(*plug->CornData);
    // The goal parcel counts while the barn is locked, and again once its corn worker is bought.
    // Between the two, the barn itself is the aim, at the end of this method.
    if (!Unlocked(barnParcel) || workerBought) {
        if (coins >= step->UnlockPriceWithInflation()) {
            Aim(step->transform());
            _targetTreeOrBarn = static_cast<bool>(step->Barn);
        } else if (!game || game->Inventory.Empty()) {
            // Too few coins and nothing carried: lead to something to harvest.
            ChooseResource();
        } else {
            // With crops in hand the arrow turns to the merchant only once the source is used up:
            // a field back at Seed, or a tree less than a tenth full. Until then it keeps its
            // target, so the player is not called away in the middle of a harvest.
            bool toMerchant = false;
            if (Field* field = _lastField.Get(); field && field->FieldState() == Field::State::Seed) toMerchant = true;
            if (Tree* last = _lastTree.Get(); last && FruitRatio(*last) < 0.1f) toMerchant = true;
            // Nothing led to this harvest in this session (a restart with crops in hand): the
            // merchant is still where they go.
            ::TutoArrow* arrow = TutoArrow.Get();
            if (!_lastField && !_lastTree && arrow && !arrow->Target()) toMerchant = true;
            if (toMerchant && merchant) Aim(merchant->transform());
        }
        return;
    }
    // Here the barn is open but has no corn worker yet: 13 coins lead to a harvest, 14 to the
    // barn.
    if (coins < HugeNumber(14)) {
        ChooseResource();
    } else {
        Aim(barnParcel->transform());
        _targetTreeOrBarn = true;
    }
}

void TutoManager::ChooseResource() {
    TutoPlug* plug = _tutoPlug.Get();
    if (!plug) return;
    // The first open parcel in list order with a tree more than half full wins, ahead of every
    // field.
    for (const auto& r : plug->ResourceParcels) {
        Parcel* p = r.Get();
        Tree* tree = p && !p->IsLocked ? p->Tree.Get() : nullptr;
        if (tree && FruitRatio(*tree) > 0.5f) {
            Aim(p->transform());
            _lastTree = engine::Ref<Tree>(tree);
            _lastField.Reset();
            _targetTreeOrBarn = TargetTree = true;
            return;
        }
    }
    const World* world = WorldController::LoadedWorld();
    Parcel* best = nullptr;
    int bestValue = 0;
    // Otherwise the open field with the highest crop value wins. Values of 3, 5 and 5 pick the
    // second field, as a tie keeps the earlier one.
    for (const auto& r : plug->ResourceParcels) {
        Parcel* p = r.Get();
        Field* field = p && !p->IsLocked ? p->Field.Get() : nullptr;
        if (!field || !field->Crop) continue;
        const int value = world ? world->GetCropDropValue(*field->Crop) : 0;
        // The test on best lets the first field in even at value 0, which is what each crop gets
        // when no world is loaded.
        if (!best || value > bestValue) {
            best = p;
            bestValue = value;
        }
    }
    // No field and no ripe tree open: the arrow keeps what it shows.
    if (!best) return;
    Field* field = best->Field.Get();
    _lastField = engine::Ref<Field>(field);
    _lastTree.Reset();
    TargetField = true;
    // The arrow leads to the sign, while its near test still measures to the parcel itself.
    Aim(best->transform(), field->GetSignPosition());
}

// ---- the hand ----

engine::Animator* TutoManager::HandAnimator() const { return gameObject()->GetComponent<engine::Animator>(); }

void TutoManager::ShowTutoHand(TutoState state) {
    engine::Animator* animator = HandAnimator();
    // Both hide methods switch the animator off, so it has to be switched on again here.
    if (animator) animator->SetEnabled(true);
    CurrentTutoState = state;
    if (animator) animator->Play(StateName(state));
    SetActive(TutoHandRoot, true);
    if (state == TutoState::TapTap) {
        SetActive(Hand, true);
        SetActive(TapFeedback, true);
    }
}

void TutoManager::HideTutoHand() {
    // Has to be checked before CurrentTutoState is reset below, or the tap objects would stay on.
    if (CurrentTutoState == TutoState::TapTap) {
        SetActive(Hand, false);
        SetActive(TapFeedback, false);
    }
    // Moved well aside as well, because in states other than TapTap the Hand object itself is not
    // switched off here.
    if (engine::GameObject* hand = Hand.Get()) hand->transform()->SetLocalPosition(Vector3(-900, 0, 0));
    CurrentTutoState = TutoState::None;
    if (engine::Animator* animator = HandAnimator()) animator->SetEnabled(false);
    SetActive(TutoHandRoot, false);
}

void TutoManager::ShowUIHand(const Vector3& transformPosition, float delay) {
    // The latest request replaces one still waiting, so an older delay cannot move the hand
    // afterwards.
    _pendingUIHand.Kill();
    if (delay <= 0) {
        ShowUIHandNow(transformPosition);
        return;
    }
    // Looked up when the delay ends, so a manager gone by then is skipped.
    engine::Ref<TutoManager> self(this);
    _pendingUIHand = engine::Tweens::DelayedCall(
                         delay,
                         [self, transformPosition] {
                             if (TutoManager* t = self.Get()) t->ShowUIHandNow(transformPosition);
                         },
                         true)
                         .SetLink(gameObject());
}

void TutoManager::ShowUIHandNow(const Vector3& transformPosition) {
    engine::Animator* animator = HandAnimator();
    if (animator) {
        animator->Play("Tap");
        animator->SetEnabled(true);
    }
    if (engine::GameObject* hand = Hand.Get()) {
        // Placed before it is switched on, so it does not show at its old position.
        hand->transform()->SetPosition(transformPosition);
        hand->SetActive(true);
    }
}

void TutoManager::HideUIHand() {
    if (engine::Animator* animator = HandAnimator()) animator->SetEnabled(false);
    SetActive(Hand, false);
    // Without this, a hand still waiting on its delay would appear after being hidden.
    _pendingUIHand.Kill();
}

void TutoManager::RefreshBtns() {
    UIController* ui = UIController::Instance();
    // A refresh asked for while there is no interface is dropped, not queued.
    if (!ui) return;
    ui->RefreshHC();
    if (ButtonBike* bike = ui->BikeButton.Get()) bike->RefreshActive();
}
