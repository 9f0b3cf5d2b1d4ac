/*
 * Connects the world code and the game controller in both directions. Toward the game controller,
 * link components sit on the game objects of the controller, world, sections and parcels and
 * answer its interfaces by forwarding to their Target; PublishWorldController hands out the first
 * link, and the others are made as they are asked for. Toward the world, ConnectGameController
 * fills WorldHooks with functions that look up the game controller or sound manager on each call,
 * and with tuning values copied once. DisconnectGameController empties the functions again.
 */
#include "world/WorldGlue.h"

#include <algorithm>

#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/GameControllerHooks.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldHooks.h"
#include "world/WorldSection.h"

namespace {

// The link of `T` on its object, added the first time it is asked for.
template <typename Link, typename T>
Link* LinkOf(T* target) {
    // Null in, null out, so callers can pass on the result of a lookup that found nothing.
    if (!target || !target->gameObject()) return nullptr;
    // An existing link is reused, so repeated requests give the same pointer. This relies on a
    // game object carrying a single T, as the link keeps the Target it was first given.
    Link* link = target->gameObject()->template GetComponent<Link>();
    if (!link) {
        link = target->gameObject()->template AddComponent<Link>();
        link->Target = target;
    }
    return link;
}

template <typename Link, typename T>
auto LinksOf(const std::vector<engine::Ref<T>>& targets) {
    // Holds interface pointers, taken from each link's Face. Targets that are gone are dropped, so
    // positions here can differ from those in the source list.
    std::vector<typename Link::Face*> links;
    for (const auto& t : targets)
        if (Link* link = LinkOf<Link>(t.Get())) links.push_back(link);
    return links;
}

class ParcelLink : public engine::Component, public IParcel {
public:
    using Face = IParcel;
    engine::Ref<Parcel> Target;
    // Returns a reference into the parcel itself, so a price written through the interface changes
    // the parcel.
    HugeNumber& UnlockPrice() override { return Target->UnlockPrice; }
    // A cross-cast from the merchant's class to the interface; it gives null when there is no
    // merchant or its class does not implement IMerchand.
    IMerchand* Merchant() override { return dynamic_cast<IMerchand*>(Target->Merchant.Get()); }
    bool IsBridge() const override { return Target->IsBridge; }
    bool IsDock() const override { return Target->IsDock; }
    bool IsPier() const override { return Target->IsPier; }
    bool HasFisherman() const override { return Target->Fisheman.Get() != nullptr; }
};

class SectionLink : public engine::Component, public IWorldSection {
public:
    using Face = IWorldSection;
    engine::Ref<WorldSection> Target;
    bool IsAwake() const override { return Target->IsAwake(); }
    void FastForwardAwayTime() override { Target->FastForwardAwayTime(); }
    std::vector<IParcel*> Parcels() override {
        std::vector<IParcel*> links;
        // Gathered from the section's object tree on each call, so this covers locked parcels as
        // well as unlocked ones.
        for (Parcel* p : Target->gameObject()->GetComponentsInChildren<Parcel>(true))
            if (ParcelLink* link = LinkOf<ParcelLink>(p)) links.push_back(link);
        return links;
    }
    IBarn* SectionBarn() override { return dynamic_cast<IBarn*>(Target->SectionBarn()); }
};

class WorldLink : public engine::Component, public IWorld {
public:
    using Face = IWorld;
    engine::Ref<World> Target;
    engine::Vector3 PlayerStartPos() const override { return Target->PlayerStartPos; }
    std::vector<IWorldSection*> Sections() override { return LinksOf<SectionLink>(Target->Sections); }
    std::vector<IWorldSection*> SectionsInGameplayOrder() override {
        return LinksOf<SectionLink>(Target->SectionsInGameplayOrder);
    }
    // The last section's bridge parcels; a bridge is paid from the shore outward, so cheapest first.
    std::vector<IParcel*> FinalLockedParcels() override {
        std::vector<Parcel*> bridges;
        // The last section is the last in gameplay order, which need not be the rightmost one in
        // Sections.
        if (!Target->SectionsInGameplayOrder.empty())
            if (WorldSection* last = Target->SectionsInGameplayOrder.back().Get())
                for (Parcel* p : last->gameObject()->GetComponentsInChildren<Parcel>(true))
                    if (p->IsBridge) bridges.push_back(p);
        // Stable, so bridges of equal price keep the order in which the object tree gave them.
        std::stable_sort(bridges.begin(), bridges.end(),
                         [](const Parcel* a, const Parcel* b) { return a->UnlockPrice < b->UnlockPrice; });
        std::vector<IParcel*> links;
        for (Parcel* p : bridges) links.push_back(LinkOf<ParcelLink>(p));
        return links;
    }
    std::vector<IMerchand*> Merchants() override {
        std::vector<IMerchand*> merchants;
        for (const auto& m : Target->Merchants)
            if (auto* merchand = dynamic_cast<IMerchand*>(m.Get())) merchants.push_back(merchand);
        return merchants;
    }
    CropDataValues* GetCropDataValue(const std::shared_ptr<CropData>& crop, bool create) override {
        return Target->GetCropDataValue(crop, create);
    }
    int GetCropDropValue(const std::shared_ptr<CropData>& crop) override {
        // A null crop gives -1, which stays distinct from the 0 that World returns for a crop
        // without a record.
        return crop ? Target->GetCropDropValue(*crop) : -1;
    }
    float GetCropLevelExtraValue(const std::shared_ptr<CropData>& crop) override {
        return crop ? Target->GetCropLevelExtraValue(*crop) : 0;
    }
};

class WorldControllerLink : public engine::Component, public IWorldController {
public:
    engine::Ref<WorldController> Target;
    void LoadWorld(int index) override { Target->LoadWorld(index); }
    bool WorldIsInitialized() const override { return WorldController::WorldIsInitialized; }
    // With no world loaded the lookup gives null, and LinkOf passes that on.
    IWorld* LoadedWorld() override { return LinkOf<WorldLink>(Target->CurrentWorld()); }
    void ToggleBigBarns(bool big) override { Target->ToggleBigBarns(big); }
    int GetCropLevel(const std::shared_ptr<CropData>& crop) override { return crop ? Target->GetCropLevel(*crop) : 0; }
    int EconomyInflation() const override { return Target->EconomyInflation(); }
    IParcel* GetParcelAt(const engine::Vector3& position) override {
        return LinkOf<ParcelLink>(Target->GetParcelAtPosition(position.x, position.z));
    }
};

// The const is cast away because finding or adding the link needs the world's game object in
// non-const form.
IWorld* LinkOfWorld(const World* world) { return LinkOf<WorldLink>(const_cast<World*>(world)); }

GameController* Game() { return GameController::Instance(); }

}  // namespace

// Makes the link if needed and publishes it as the game controller's entry to the world; the
// sections and parcels are reached from there.
void WorldGlue::PublishWorldController(WorldController& worlds) {
    GameControllerHooks::World = LinkOf<WorldControllerLink>(&worlds);
}

void WorldGlue::ConnectGameController() {
    using H = WorldHooks;
    H::OnWorldLoaded = [](World& world) {
        if (GameController* g = Game()) g->OnWorldLoaded(LinkOfWorld(&world));
    };
    // Without a game controller nothing is spent and the result is zero.
    H::SpendMoney = [](const HugeNumber& amount) { return Game() ? Game()->SpendMoney(amount) : HugeNumber(0); };
    H::Balance = [] { return Game() ? Game()->CurrencyAmount() : HugeNumber(0); };
    H::UnlockParcel = [](const ParcelPosition& index) {
        if (GameController* g = Game()) g->UnlockParcel(index);
    };
    // The world flies its crops itself; the strip keeps its empty cells.
    H::AddToInventory = [](const std::shared_ptr<CropData>& crop, int value, bool) {
        // The hook's third argument is ignored and false is always passed on.
        if (GameController* g = Game()) g->AddToInventory(crop, value, false);
    };
    H::UpdateCropsSave = [] {
        if (GameController* g = Game()) g->UpdateCropsSave();
    };
    H::AddMoney = [](const HugeNumber& value) {
        if (GameController* g = Game()) g->AddMoney(value);
    };
    H::RefreshParcelCount = [] {
        if (GameController* g = Game()) g->RefreshParcelCount();
    };
    H::GetCropPrice = [](const std::shared_ptr<CropData>& crop, const CropLevelMap* levels, const World* world) {
        // The world is optional: null goes through as null, otherwise its link is passed, since
        // the game controller takes the interface and not the World.
        return GameController::GetCropPrice(crop, levels, world ? LinkOfWorld(world) : nullptr);
    };
    H::GetCropPriceWithInflation = [](const std::shared_ptr<CropData>& crop) {
        return GameController::GetCropPriceWithInflation(crop);
    };
    // Without a game controller the limit is the largest int, so it excludes no world.
    H::MaxAuthorizedLevel = [] { return Game() ? Game()->MaxAuthorizedLevel : 2147483647; };
    H::RevokeKaeporaGaebora = [] {
        if (GameControllerHooks::Features) GameControllerHooks::Features->RevokeKaeporaGaebora(false);
    };
    H::TriggerHaptics = [](HapticKind kind) { GameController::TriggerHaptics(kind); };
    H::ShouldMonetize = [] { return GameController::ShouldMonetize(); };
    H::IsInMiniGame = [] { return Game() && Game()->IsInMiniGame; };

    H::PlayOnce = [](const std::string& name, float volume, float pitch, float minInterval) {
        if (FarmSoundManager* s = FarmSoundManager::Instance()) s->PlayOnce(name, true, volume, pitch, minInterval);
    };
    H::PlaySound = [](const std::string& name, float volume, float pitch) {
        if (FarmSoundManager* s = FarmSoundManager::Instance()) s->Play(name, false, volume, pitch);
    };
    H::Tick = [](float pitch) {
        if (FarmSoundManager* s = FarmSoundManager::Instance()) s->Tick(pitch);
    };

    // These are copies made at connection time. Assigning a new value to the game controller's
    // field later does not reach the hooks until this runs again, and with no game controller they
    // keep what they held.
    if (GameController* g = Game()) {
        H::RandomRotEachStateOfPlant = g->RandomRotEachStateOfPlant;
        H::Use3DDrops = g->Use3DDrops;
        H::DropBonusMultiplier = g->DropBonusMultiplier;
        H::GoldenToolMultiplier = g->GoldenToolMultiplier;
        H::RareDropIntervalMinutes = g->RareDropIntervalMinutes;
        H::RareDrops = g->RareDrops;
        H::SuperFarmerDrops = g->SuperFarmerDrops;
        H::UnlockHCGainAmount = g->UnlockHCGainAmount;
        H::AnimalBoundsPrefab = g->AnimalBoundsPrefab;
    }
    // Outside the block because it is read from the class and needs no instance.
    H::ParcelCostMultiplier = GameController::ParcelCostMultiplier;
}

// Clears each function that ConnectGameController sets, so a hook added there needs its line here
// too. The copied tuning values and the published world link are left as they are.
void WorldGlue::DisconnectGameController() {
    using H = WorldHooks;
    H::OnWorldLoaded = nullptr;
    H::SpendMoney = nullptr;
    H::Balance = nullptr;
    H::UnlockParcel = nullptr;
    H::AddToInventory = nullptr;
    H::UpdateCropsSave = nullptr;
    H::AddMoney = nullptr;
    H::RefreshParcelCount = nullptr;
    H::GetCropPrice = nullptr;
    H::GetCropPriceWithInflation = nullptr;
    H::MaxAuthorizedLevel = nullptr;
    H::RevokeKaeporaGaebora = nullptr;
    H::TriggerHaptics = nullptr;
    H::ShouldMonetize = nullptr;
    H::IsInMiniGame = nullptr;
    H::PlayOnce = nullptr;
    H::PlaySound = nullptr;
    H::Tick = nullptr;
}
