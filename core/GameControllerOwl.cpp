// The owl that guides the player: the hint when a far dearer parcel is being paid while a
// cheap one lies far away, the summon with its landing spot, and the greeting on the first
// arrival in a new world.
#include <cmath>

#include "actors/KaeporaGaebora.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/NumberFormat.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "ui/PopUpRecap.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "core/DeferredCalls.h"

using engine::Vector3;

// Decides when the guiding owl appears, where it lands and when it leaves. The purchase hint
// compares the parcel being paid with the cheapest one and, if the gap in price and distance is
// large enough, asks for a summon. A summon picks a landing spot near the parcel, spawns the owl
// above and to one side, and keeps it as the current owl until it is replaced or revoked. The
// first arrival uses the same summon, with the travel popup as its landing callback.
void GameController::ClearUnlocakbleParcelList() {
    _unlockableParcels.clear();
    // The cheapest parcel was the world's that goes.
    _cheapestParcel.Reset();
}

// A remembered parcel that has since been unlocked counts as none; no replacement is looked for
// here.
Parcel* GameController::CheapestParce() const {
    Parcel* parcel = _cheapestParcel.Get();
    return parcel && parcel->IsLocked ? parcel : nullptr;
}

// Adds the x and z gaps and ignores height: from (0, 0) to (10, -4) is 14.
float GameController::GetManahattanDistance(const Parcel& a, const Parcel& b) {
    const Vector3 pa = a.transform()->Position();
    const Vector3 pb = b.transform()->Position();
    return std::abs(pa.x - pb.x) + std::abs(pa.z - pb.z);
}

void GameController::PlayerIsBuyingWrongParcel(Parcel& current, Parcel& cheapest) {
    auto save = GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    if (!save || !save->TutoFinished || !world) return;
    // A player who can pay the rest is left alone: with a price of 500, 200 in the wallet and a
    // balance of 350, the 300 left is covered and no owl comes.
    if (world->Balance > current.UnlockPriceWithInflation() - current.WalletAmount()) return;
    // An owl already at this parcel, or at one less than 36 away, is enough, so it is not summoned
    // again.
    if (KaeporaGaebora* owl = _currentOwl.Get()) {
        Parcel* at = owl->Parcel.Get();
        if (at == &current) return;
        if (at && GetManahattanDistance(current, *at) < 36) return;
    }
    if (cheapest.UnlockPrice < HugeNumber(100)) return;
    // The floor of 100 above keeps a zero price out of this ratio. Against a cheapest price of
    // 100, a parcel at 400 passes and one at 300 does not.
    const double ratio = current.UnlockPrice.Ratio(cheapest.UnlockPrice);
    if (ratio <= 3.2) return;
    const float distance = GetManahattanDistance(current, cheapest);
    if (distance < 36) return;
    engine::Log::Info("The owl comes because, distance to cheapest (" + cheapest.gameObject()->Name() + ") is " +
                      NumberFormat::Invariant().General(distance) + "and the price difference is" + NumberFormat::Invariant().General(ratio));
    // Only the x index decides, so a parcel in the same column is announced as east.
    const bool west = cheapest.Index().x < current.Index().x;
    LocalizationManager* loc = LocalizationManager::Instance();
    const char* key = west ? "OwlMsgWest" : "OwlMsgEast";
    SummonKaeporaGaebora(loc ? loc->Localize(key) : key, &current, nullptr);
}

// Drops a thin sphere from a height of 100. One collider on a layer outside the two named ones
// spoils the spot, while hitting nothing at all counts as free.
bool GameController::IsOwlLandingSpot(const Vector3& point) {
    const engine::LayerMask free = engine::LayerMask::GetMask({"Ground", "MiniMap"});
    for (const auto& hit : engine::Physics::SphereCastAll(Vector3(point.x, 100, point.z), 0.2f, Vector3(0, -1, 0), 1000))
        if (hit.collider && !free.Contains(hit.collider->gameObject()->Layer())) return false;
    return true;
}

Vector3 GameController::ComputeOwlLandingPos(const Parcel& parcel, const Vector3& player) {
    const Vector3 p = parcel.transform()->Position();
    Vector3 dir(player.x - p.x, 0, player.z - p.z);
    const float length = dir.Magnitude();
    // A player standing on the parcel's centre has no direction; zero avoids dividing by a tiny
    // length.
    dir = length > 1e-6f ? dir / length : Vector3::Zero();
    // With the player almost straight on the negative z side, the owl lands just behind the
    // centre. Neither this spot nor the bridge one is tested for obstacles.
    if (dir.z < -0.5f && std::abs(dir.x) < 0.2f) return p + Vector3(0, 0, 1.5f);
    WorldController* worlds = WorldController::Instance();
    if (Parcel* under = worlds ? worlds->GetParcelAtPosition(player.x, player.z) : nullptr; under && under->IsBridge)
        // The bridge runs along z: the owl sets down beside the player on the deck.
        return under->transform()->Position() + Vector3(1, 0, 0) * 1.8f + Vector3(0, 1.2f, 0);
    // The direction turned by 90 degrees on the ground, used to spread candidates left and right.
    const Vector3 side(-dir.z, 0, dir.x);
    // Order is preference, as the first free spot wins: one towards the player shifted along z,
    // then ten in a row 8 out running from -6 to +6 sideways, then six going from 8 to 14 out. If
    // all are blocked, the parcel's centre is used.
    std::vector<Vector3> candidates{p + dir * 6 + Vector3(0, 0, 6)};
    for (int i = 0; i < 10; ++i) {
        const float f = static_cast<float>(i) / 9;
        candidates.push_back(p + dir * 8 - side * 6 + side * (12 * f));
    }
    for (int i = 0; i < 6; ++i) {
        const float f = static_cast<float>(i) / 5;
        candidates.push_back(p + dir * (8 + 6 * f));
    }
    for (const Vector3& c : candidates)
        if (IsOwlLandingSpot(c)) return c;
    return p;
}

Vector3 GameController::ComputeOwlSpawnPos(const Vector3& landing, const Vector3& player) {
    // In from the side away from the player.
    const Vector3 up = landing + Vector3(0, 5, 0);
    return landing.x > player.x ? up + Vector3(6.5f, 0, 0) : up - Vector3(6.5f, 0, 0);
}

// Returns false without running the callback, so a caller that depends on it must act itself. It
// refuses while another owl is still on its way to a different parcel, and within ten seconds of
// the last successful summon.
bool GameController::SummonKaeporaGaebora(const std::string& message, Parcel* toParcel,
                                          std::function<void()> callbackOnLand) {
    if (!toParcel) return false;
    KaeporaGaebora* out = _currentOwl.Get();
    if (out && out->IsJoiningPlayer() && out->Parcel.Get() != toParcel) return false;
    const engine::DateTime now = engine::DateTime::Now();
    if (now < _nextInvocationTime) return false;
    PlayerController* player = Player.Get();
    if (!player || !OwlPrefab.IsSet()) return false;
    engine::Log::Info("The owl comes to help the player");
    if (out) out->Flee();
    const Vector3 at = player->transform()->Position();
    const Vector3 landing = ComputeOwlLandingPos(*toParcel, at);
    engine::GameObject* go = OwlPrefab.Instantiate(nullptr);
    KaeporaGaebora* owl = go ? go->GetComponent<KaeporaGaebora>() : nullptr;
    if (!owl) {
        engine::Log::Errorf("OwlPrefab '{}' has no KaeporaGaebora", OwlPrefab.name);
        if (go) engine::Object::Destroy(go);
        return false;
    }
    go->transform()->SetPositionAndRotation(ComputeOwlSpawnPos(landing, at), engine::Quaternion::Identity());
    _currentOwl = owl;
    owl->Parcel = toParcel;
    // Set only once an owl is really out, so a failed spawn does not block the next attempt.
    _nextInvocationTime = now + engine::TimeSpan::FromSeconds(10);
    owl->Init(message);
    owl->ComeToParcel(landing, std::move(callbackOnLand));
    return true;
}

void GameController::RevokeKaeporaGaebora(bool instant) {
    KaeporaGaebora* owl = _currentOwl.Get();
    // Forgotten at once even if it still has to fly off, so an owl that is leaving no longer holds
    // back a new one.
    _currentOwl.Reset();
    if (!owl) return;
    if (instant) engine::Object::Destroy(owl->gameObject());
    else owl->Flee();
}

void GameController::StartFirstArrival() {
    // The owl lands by the player and the travel popup follows; closing it sets the player free.
    PlayerController* player = Player.Get();
    WorldController* worlds = WorldController::Instance();
    if (!player || !worlds) return;
    engine::Ref<GameController> self(this);
    auto openPopup = [self] {
        GameController* game = self.Get();
        UIController* ui = UIController::Instance();
        PopUpTravelInfo* popup = ui ? ui->PopUpTravel.Get() : nullptr;
        // Frees the player, gives the bike back and sends the owl off. The tutorial hand follows
        // after a short delay, unless the recap popup is open.
        auto onClose = [self] {
            GameController* g = self.Get();
            if (!g) return;
            if (PlayerController* p = g->Player.Get()) {
                p->UnFreeze();
                p->SetBikeState(p->GetBikePreviousState());
            }
            g->RevokeKaeporaGaebora(false);
            UIController* u = UIController::Instance();
            PopUpRecap* recap = u ? u->PopUpRecap.Get() : nullptr;
            if (!(recap && recap->IsOpened()))
                DeferredCalls::InvokeAfterRealtime(g, 0.1f, [] {
                    if (TutoManager* tutorial = TutoManager::Instance()) tutorial->ShowTutoHand(TutoManager::TutoState::Infinity);
                });
        };
        // Without a travel popup nothing would ever call onClose, so it runs directly to unfreeze
        // the player.
        if (popup) popup->Show(onClose);
        else if (game) onClose();
    };
    const Vector3 at = player->transform()->Position();
    // A refused greeting must not leave the player frozen: the popup comes without the owl.
    if (!SummonKaeporaGaebora("", worlds->GetParcelAtPosition(at.x, at.z + Parcel::Size), openPopup)) openPopup();
}
