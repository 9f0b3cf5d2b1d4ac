/*
 * Tracks the farmer on the final bridge. The trigger callbacks go through SetInside, which swaps
 * the camera, map marks and signs, while Update decides when to summon the owl. NextParcel and the
 * owl's trigger line rest on the count stored by RefreshEndSection, so that must run again after a
 * parcel's lock changes.
 */
#include "world/SectionFinal.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Transform.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Parcel.h"

void SectionFinal::RefreshEndSection() {
    _unlockedParcelCount = 0;
    for (const auto& p : LockedParcels) {
        const Parcel* parcel = p.Get();
        // Stops at the first locked or missing parcel: with parcels 0, 1 and 3 unlocked the count
        // is 2.
        if (!parcel || parcel->IsLocked) break;
        ++_unlockedParcelCount;
    }
    // One parcel short of the full count: from z 100 with 2 unlocked, 100 + 12 - 6 = 106.
    _triggerZPos = transform()->Position().z + static_cast<float>(_unlockedParcelCount) * Parcel::Size - Parcel::Size;
}

Parcel* SectionFinal::NextParcel() const {
    // Keeps the index below inside the list; an empty list counts as complete.
    if (BridgeCompleted()) return nullptr;
    return LockedParcels[static_cast<size_t>(_unlockedParcelCount)].Get();
}

void SectionFinal::ApplyCameraPreset() {
    GameController* game = GameController::Instance();
    CameraRig* rig = CameraRig::Instance();
    if (!game || !rig) return;
    if (_isInFinalSection) rig->SetCameraPreset(game->FinalSectionPreset, 1, engine::Ease::Linear, true);
    else rig->SetCameraPreset(game->GamePreset, 0.5f, engine::Ease::InOutQuad, true);
}

void SectionFinal::SetInside(bool inside) {
    _isInFinalSection = inside;
    ApplyCameraPreset();
    GameController* game = GameController::Instance();
    if (PlayerController* player = game ? game->Player.Get() : nullptr)
        if (engine::GameObject* dot = player->MiniMapDot.Get()) dot->SetActive(!inside);
    if (engine::GameObject* arrow = MiniMapArrow.Get()) arrow->SetActive(inside);
    if (UIController* ui = UIController::Instance())
        if (engine::Transform* signs = ui->SignRoot.Get()) signs->gameObject()->SetActive(!inside);
    // Entering or leaving allows a new hint, though the 6 second gap in Update still holds.
    _triggerOwl = false;
}

void SectionFinal::OnTriggerEnter(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Leader")) SetInside(true);
}

void SectionFinal::OnTriggerExit(engine::Collider* other) {
    if (other && other->gameObject()->CompareTag("Leader")) SetInside(false);
}

bool SectionFinal::CanBuyNow(const Parcel& parcel) {
    auto save = GameController::GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (!world) return false;
    if (world->LandBalance() < parcel.LandUnlockPrice) return false;
    // Money already paid in counts: at a price of 100 with 40 in the wallet, a balance of exactly
    // 60 is enough.
    return !(world->Balance < parcel.UnlockPriceWithInflation() - parcel.WalletAmount());
}

void SectionFinal::Update() {
    if (!_isInFinalSection || _triggerOwl) return;
    Parcel* next = NextParcel();
    if (!next || !next->IsLocked || CanBuyNow(*next)) return;
    GameController* game = GameController::Instance();
    PlayerController* player = game ? game->Player.Get() : nullptr;
    if (!game || !player || game->CurrentOwl()) return;
    const engine::DateTime now = engine::DateTime::Now();
    if (player->transform()->Position().z < _triggerZPos || (now - _lastOwlTime).TotalSeconds() <= 6) return;
    LocalizationManager* loc = LocalizationManager::Instance();
    game->SummonKaeporaGaebora(loc ? loc->Localize("OwlMsgFinal") : "OwlMsgFinal", next, nullptr);
    // One hint per stay, until SetInside clears the flag.
    _triggerOwl = true;
    _lastOwlTime = now;
}
