/*
 * Runs a barn: crops brought in pile up in a stock counted per crop, bags and a gauge show it, and
 * the player's touch empties it into the inventory or opens the worker popup. Init has to come
 * first, since it binds the save record and creates the stock's entries from the workers' crops;
 * AddToBarn turns away crops without an entry. Upgrade levels live in the save record and
 * RefreshUpgrades applies them to the workers. A hand-over moves the units at once, then plays
 * drops and timers while _transferingToPlayer blocks another until EndHandOver.
 */
#include "world/Barn.h"

#include <algorithm>
#include <cmath>

#include "actors/PetController.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/WorkerController.h"
#include "core/FarmSave.h"
#include "core/FarmSoundManager.h"
#include "core/GameController.h"
#include "core/Rounding.h"
#include "core/Saturating.h"
#include "core/WorldSave.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "monetisation/AnalysticController.h"
#include "ui/BarnHUD.h"
#include "ui/PopupWorker.h"
#include "ui/UIController.h"
#include "world/Drop.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Log;
using engine::Vector3;

namespace {
const GameController* Tuning() { return GameController::Instance(); }

float LerpLevel(float from, float to, int level, int levels) {
    // The casts avoid integer division. Level 5 of 10 between 20 and 100 gives 60; with no levels
    // configured the upper value is used.
    const float t = levels > 0 ? static_cast<float>(level) / static_cast<float>(levels) : 1.0f;
    return engine::Mathf::Lerp(from, to, t);
}

HugeNumber Inflation() {
    WorldController* worlds = WorldController::Instance();
    // Without a current world the factor is 1, which leaves the listed prices unchanged.
    return HugeNumber(static_cast<double>(worlds && worlds->CurrentWorld() ? worlds->EconomyInflation() : 1));
}

void PlaySound(const char* name, float volume) {
    if (FarmSoundManager* sound = FarmSoundManager::Instance()) sound->Play(name, true, volume, 1);
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* o = go.Get()) o->SetActive(shown);
}
}  // namespace

// ---- tuning ----

int Barn::GetCapacityAtLevel(int level) {
    const GameController* game = Tuning();
    // With no tuning object the capacity is 0, so nothing can be stored.
    if (!game) return 0;
    const auto save = GameController::GameSave();
    const float m = save && save->BarnAdd ? game->BigBarnMultiplier : 1.0f;
    // Rounded down after the multiplier, not before: 25.5 times 1.5 is 38.25 and gives 38, where
    // rounding first would give 37.
    return engine::Mathf::FloorToInt(
        m * LerpLevel(static_cast<float>(game->BarnMinCapacity), static_cast<float>(game->BarnMaxCapacity), level,
                      game->BarnNbUpgrades));
}

// The second parameter is unused: workers share one speed curve, whatever their index.
float Barn::GetWorkerSpeedCapacityAtLevel(int level, int) {
    const GameController* game = Tuning();
    return game ? LerpLevel(game->WorkerSpeedMin, game->WorkerSpeedMax, level, game->WorkersNbUpgrades) : 1.0f;
}

const std::vector<HugeNumber>* Barn::WorkerPrices(int workerIndex) const {
    switch (workerIndex) {
        case 0: return &Worker1Prices;
        case 1: return &Worker2Prices;
        case 2: return &Worker3Prices;
        default: return nullptr;
    }
}

// Takes the worker's current level and returns the price of the next step, scaled by the world's
// inflation. A result of -1 means there is no price, so callers must check for it before charging.
HugeNumber Barn::GetWorkerPriceAtLevel(int workerIndexZeroBased, int levelZeroBased) const {
    const std::vector<HugeNumber>* prices = WorkerPrices(workerIndexZeroBased);
    const GameController* game = Tuning();
    if (!prices || !game) return HugeNumber(-1);
    // Level -1 is a worker not yet hired, so levels are shifted up by one: -1 reads the hiring
    // price at index 0 and level 0 reads index 1. With 10 upgrades the highest index is 10, so a
    // full list holds 11 prices.
    const size_t index = static_cast<size_t>(std::max(-1, std::min(levelZeroBased, game->WorkersNbUpgrades - 1)) + 1);
    // A list shorter than the levels is a data error: its last price stands for the rest.
    if (index >= prices->size()) {
        Log::Errorf("Barn '{}': worker {} has {} prices, level {} needs {}", Name(), workerIndexZeroBased + 1,
                    prices->size(), levelZeroBased, index + 1);
        if (prices->empty()) return HugeNumber(-1);
        return prices->back() * Inflation();
    }
    return (*prices)[index] * Inflation();
}

HugeNumber Barn::GetBarnCapacityPriceAtLevel(int level) const {
    const GameController* game = Tuning();
    if (!game) return HugeNumber(-1);
    // No shift here, unlike the worker prices. With 10 upgrades, levels from 9 upwards read index
    // 9, and a negative level reads index 0.
    const size_t index = static_cast<size_t>(std::max(0, std::min(level, game->BarnNbUpgrades - 1)));
    if (index >= BarnPrices.size()) {
        Log::Errorf("Barn '{}': {} capacity prices, level {} needs {}", Name(), BarnPrices.size(), level, index + 1);
        if (BarnPrices.empty()) return HugeNumber(-1);
        return BarnPrices.back() * Inflation();
    }
    return BarnPrices[index] * Inflation();
}

// ---- set-up ----

void Barn::Awake() {
    // The member Parcel has the same name as its type, so the type needs the leading ::. BarnHUD
    // and PopupWorker are written that way for the same reason.
    Parcel = gameObject()->GetComponentInParent<::Parcel>();
    // Workers and bags start hidden; RefreshUpgrades and RefreshBags show those that the save
    // record calls for.
    for (const auto& w : Workers)
        if (WorkerController* worker = w.Get()) worker->gameObject()->SetActive(false);
    for (const auto& bag : Bags) SetShown(bag, false);
}

void Barn::OnDisable() {
    // Update hides the gauge when the player walks off, but it does not run on a disabled barn, so
    // the gauge is hidden here.
    if (::BarnHUD* hud = BarnHUD.Get()) hud->gameObject()->SetActive(false);
}

void Barn::OnDestroy() {
    // The gauge lives in the interface; it goes with its barn (a world change).
    if (::BarnHUD* hud = BarnHUD.Get()) engine::Object::Destroy(hud->gameObject());
}

::PopupWorker* Barn::Popup() {
    // Fetched on first use and kept. While the interface does not exist yet this yields null and
    // the next call tries again, so callers check the result.
    if (!_popup)
        if (UIController* ui = UIController::Instance()) _popup = ui->PopupWorker;
    return _popup.Get();
}

// Runs its set-up once; later calls return at once. With fromInit false the barn also pops into
// view and the unlock is reported as an analytics event.
void Barn::Init(bool fromInit) {
    if (_initialized) return;
    gameObject()->SetActive(true);
    if (!fromInit) ::Parcel::PopTween(transform(), nullptr, 1);
    if (!BarnHUD)
        if (UIController* ui = UIController::Instance()) BarnHUD = ui->SpawnHUDForBarn(*this);
    if (::BarnHUD* hud = BarnHUD.Get()) hud->UpdatePos();
    auto save = GameController::GameSave();
    auto world = save ? save->CurrentWorld() : nullptr;
    // Without a current world the barn gets a record of its own in memory, so the steps below
    // always have one to work with.
    Save = world ? world->GetBarnSave(Name(), true) : std::make_shared<BarnSave>(Name());
    // The record has a fixed number of worker slots, so this and the similar loops stop at
    // whichever runs out first, workers or slots.
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i)
        if (WorkerController* worker = Workers[i].Get()) worker->Level = Save->WorkersUpgradesIndexes[i];
    // One entry per distinct crop, starting at zero. Workers growing the same crop share an entry,
    // and locked workers' crops are included.
    CropInventory stock;
    for (const auto& w : Workers)
        if (const WorkerController* worker = w.Get(); worker && worker->Crop() && !stock.Contains(worker->Crop()))
            stock.Set(worker->Crop(), 0);
    _purseDico = std::move(stock);
    // The order matters: the upgrades set the barn level before LoadStocks asks for the capacity,
    // and the bags and gauge are drawn once the stock is in.
    RefreshUpgrades();
    LoadStocks();
    RefreshBags();
    RefreshHUD();
    // Set last, because Update does nothing until then.
    _initialized = true;
    if (!fromInit)
        AnalysticController::OnInGame(AnalysticController::IsFarmUnlockEventName, AnalysticController::FarmAmount());
}

void Barn::RefreshUpgrades() {
    if (!Save) return;
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i) {
        WorkerController* worker = Workers[i].Get();
        if (!worker) continue;
        // A negative level means the worker is not hired and stays hidden.
        const int level = Save->WorkersUpgradesIndexes[i];
        // Shown before its first initialisation: a skin made under a hidden worker has an animator
        // that wakes (and loads its states) only later, so the worker's first animation would be lost.
        worker->gameObject()->SetActive(level >= 0);
        if (level >= 0) {
            worker->Init(*this, Save->SkinIDs[i]);
            // Written after Init, so the speed for the level is the value that stays.
            worker->BaseSpeed = GetWorkerSpeedCapacityAtLevel(level, static_cast<int>(i));
        }
    }
    _barnLevel = Save->BarnUpgrade;
    RefreshHUD();
}

void Barn::LoadStocks() {
    if (!Save) return;
    size_t i = 0;
    // Loops over a copy because Set changes the stock itself. The record has no crop names: slot i
    // belongs to the i-th entry in the stock's order, so this loop and SaveStocks must walk it the
    // same way.
    for (const auto& [crop, count] : CropInventory(_purseDico)) {
        if (i >= BarnSave::WorkerSlots) break;
        if (Save->Crops[i] > 0) {
            // No stock holds more than the barn does, whatever the record says.
            _purseDico.Set(crop, std::min(Save->Crops[i], Capacity()));
            _empty = false;
        }
        ++i;
    }
}

void Barn::SaveStocks() {
    if (!Save) return;
    size_t i = 0;
    for (const auto& [crop, count] : _purseDico) {
        if (i >= BarnSave::WorkerSlots) break;
        // Zero counts are written too; otherwise an emptied crop would keep its old number in the
        // record.
        Save->Crops[i++] = count;
    }
}

void Barn::RefreshHUD() {
    if (::BarnHUD* hud = BarnHUD.Get()) hud->Refresh();
}

// ---- stock ----

bool Barn::IsWorkerOfCropTypeUnlocked(const CropData& crop) const {
    if (!Save) return false;
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i) {
        const WorkerController* worker = Workers[i].Get();
        // Crops are compared by address, so the caller must pass the very object the worker holds,
        // not an equal copy.
        if (worker && Save->WorkersUpgradesIndexes[i] >= 0 && worker->Crop().get() == &crop) return true;
    }
    return false;
}

void Barn::AddToBarn(const std::shared_ptr<CropData>& crop, int amount) {
    // Deliveries are dropped silently when the crop is null, the amount is not positive, the crop
    // has no entry here or no hired worker grows it.
    if (!crop || amount <= 0 || !_purseDico.Contains(crop) || !IsWorkerOfCropTypeUnlocked(*crop)) return;
    // Added in 64 bits so that a large amount cannot overflow before the cap. With a capacity of
    // 100, 90 plus 25 becomes 100 and the other 15 are lost.
    const long long sum = static_cast<long long>(_purseDico.Count(crop)) + amount;
    _purseDico.Set(crop, static_cast<int>(std::min<long long>(Capacity(), sum)));
    _empty = false;
    RefreshHUD();
    RefreshBags();
    SaveStocks();
}

void Barn::RefreshBags() {
    long long total = 0;
    for (const auto& [crop, count] : _purseDico) total += count;
    // Room counts every crop in the stock, hired worker or not. Three crops at capacity 100 make
    // 300, so 150 units give 0.5.
    const float room = static_cast<float>(_purseDico.Size()) * static_cast<float>(Capacity());
    SetBagsFullness(room > 0 ? engine::Mathf::Clamp01(static_cast<float>(total) / room) : 0);
}

void Barn::SetBagsFullness(float fullness) {
    // Rounded down, so a bag appears only once its full share is reached: 0.5 with five bags shows
    // two.
    _nbVisibleBags = engine::Mathf::FloorToInt(engine::Mathf::Clamp01(fullness) * static_cast<float>(Bags.size()));
    for (size_t i = 0; i < Bags.size(); ++i) SetShown(Bags[i], static_cast<int>(i) < _nbVisibleBags);
}

float Barn::GetFullnessRatio() const {
    // Derived from the bags on show, so it moves in steps: two of five bags give 0.4 even when the
    // stock is at half. TransferToPlayer starts its bag animation from this value.
    return Bags.empty() ? 0 : static_cast<float>(_nbVisibleBags) / static_cast<float>(Bags.size());
}

// Averages the fill of hired workers' crops, independent of the bags: 50 and 100 units at capacity
// 100 give 0.75. Returns -1 when there is nothing to measure, which is different from an empty
// barn's 0.
float Barn::GetActualFullnessRatio() const {
    if (_purseDico.Empty() || !Save) return -1;
    const int capacity = Capacity();
    float sum = 0;
    int counted = 0;
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i) {
        const WorkerController* worker = Workers[i].Get();
        if (!worker || Save->WorkersUpgradesIndexes[i] < 0) continue;
        sum += capacity > 0 ? static_cast<float>(_purseDico.Count(worker->Crop())) / static_cast<float>(capacity) : 0;
        ++counted;
    }
    return counted == 0 ? -1 : sum / static_cast<float>(counted);
}

// The moment the slowest hired worker's crop fills up, or no value when nobody is hired. A crop
// missing 60 units at 20 per minute is due in 3 minutes.
std::optional<engine::DateTime> Barn::GetETA() const {
    if (!Save) return std::nullopt;
    std::optional<engine::DateTime> latest;
    const engine::DateTime now = engine::DateTime::Now();
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i) {
        const WorkerController* worker = Workers[i].Get();
        if (!worker || Save->WorkersUpgradesIndexes[i] < 0) continue;
        const float fill = worker->GetFillPerMinute();
        const double missing = static_cast<double>(Capacity() - _purseDico.Count(worker->Crop()));
        // A worker with no fill rate counts as due now, which avoids dividing by zero and leaves
        // the other workers to decide the result.
        const engine::DateTime eta = now.AddMinutes(fill > 0 ? missing / fill : 0);
        if (!latest || *latest < eta) latest = eta;
    }
    return latest;
}

// ---- skins ----

int Barn::SlotOf(const WorkerController& worker) const {
    // Matches by address; -1 means the worker is not one of this barn's saved slots, and callers
    // test for it before casting to an unsigned index.
    for (size_t i = 0; i < Workers.size() && i < BarnSave::WorkerSlots; ++i)
        if (Workers[i].Get() == &worker) return static_cast<int>(i);
    return -1;
}

void Barn::SaveSkin(const WorkerController& worker, const std::string& skinID) {
    const int slot = SlotOf(worker);
    if (slot >= 0 && Save) Save->SkinIDs[static_cast<size_t>(slot)] = skinID;
}

std::optional<std::string> Barn::GetSkinIDForWorker(const WorkerController& worker) const {
    const int slot = SlotOf(worker);
    // No value means the worker or the record is unknown here; it does not mean that no skin was
    // chosen.
    if (slot < 0 || !Save) return std::nullopt;
    return Save->SkinIDs[static_cast<size_t>(slot)];
}

// ---- looks and upgrades ----

void Barn::SetBigBarn(bool bigBarn) {
    SetShown(NormalBarn, !bigBarn);
    SetShown(BigBarn, bigBarn);
}

void Barn::UpgradeBought(int upgradeIdx) {
    // Callers change the save record first; this copies the new level to the worker. An index that
    // names no worker skips the copy, while the effects and refreshes below still run.
    if (Save && upgradeIdx >= 0 && upgradeIdx < BarnSave::WorkerSlots && static_cast<size_t>(upgradeIdx) < Workers.size())
        if (WorkerController* worker = Workers[static_cast<size_t>(upgradeIdx)].Get())
            worker->Level = Save->WorkersUpgradesIndexes[static_cast<size_t>(upgradeIdx)];
    if (engine::ParticleSystem* fx = BarnFX.Get()) fx->Play();
    if (engine::Transform* mesh = RootMesh.Get()) {
        // A second purchase during the animation would otherwise start from a squashed mesh, so
        // the running tween is stopped and the scale reset first.
        engine::Tweens::Kill(mesh);
        mesh->SetLocalScale(Vector3::One());
        auto seq = engine::Sequence::Create();
        // Stretches upwards for a tenth of a second, then springs back to normal size over one
        // second.
        seq.Append(engine::TransformTweens::Scale(mesh, Vector3(0.9f, 1.2f, 0.9f), 0.1f).SetEase(engine::Ease::OutQuad))
            .Append(engine::TransformTweens::Scale(mesh, Vector3::One(), 1).SetEase(engine::Ease::OutElastic, 1.55f));
        seq.SetTarget(mesh);
        seq.SetLink(mesh->gameObject());
    }
    RefreshUpgrades();
    RefreshBags();
}

void Barn::MaxOut() {
    const GameController* game = Tuning();
    if (!game || !Save) return;
    // Levels count from zero, so the top one is the number of upgrades minus one.
    Save->BarnUpgrade = game->BarnNbUpgrades - 1;
    UpgradeBought(3);
    for (int slot = 0; slot < NB_WORKERS; ++slot) {
        Save->WorkersUpgradesIndexes[static_cast<size_t>(slot)] = game->WorkersNbUpgrades - 1;
        UpgradeBought(slot);
    }
    RefreshUpgrades();
}

// ---- the player's touch ----

void Barn::Interact(engine::Ref<engine::GameObject> sender) {
    ::Parcel* parcel = Parcel.Get();
    WorldController* worlds = WorldController::Instance();
    ::Parcel* below = parcel && worlds ? worlds->GetParcelAtIndex(parcel->Index().x, parcel->Index().y - 1) : nullptr;
    // The barn reacts only when the parcel one row below exists and is unlocked. Touches during a
    // hand-over return before the frame is recorded, so the first one afterwards counts as a new
    // touch.
    if (!below || below->IsLocked || _transferingToPlayer) return;
    const int frame = engine::Time::FrameCount();
    // Several physics steps of one frame count as one touch.
    _consecutiveInteraction = _lastFrameInteracted == frame - 1 || _lastFrameInteracted == frame;
    // Recorded after the comparison above. With the last touch in frame 100, frame 101 continues
    // it, while frame 102 begins a new one.
    _lastFrameInteracted = frame;
    if (!sender || !sender->GetComponent<PlayerController>()) return;
    ::PopupWorker* popup = Popup();
    const bool popupOpen = popup && popup->IsOpened();
    // Stock takes precedence over the popup: a barn holding crops hands them over, and only an
    // empty one offers the worker popup. While the popup is open nothing is handed over.
    if (!_empty && !popupOpen) {
        TransferToPlayer();
        return;
    }
    // After the player closes the popup with its cross it stays shut while they remain in place; a
    // new touch clears the flag on the next line.
    if (_consecutiveInteraction && PopupHasBeenClosedByCross) return;
    if (!_consecutiveInteraction) PopupHasBeenClosedByCross = false;
    // Renewed by each touch that gets this far, so the countdown in Update really runs only after
    // the player has left.
    _closeTimer = TIME_TO_CLOSE_POPUP;
    if (!popupOpen && canOpenPop && popup) {
        // Blocks reopening until Update finds the timer run out.
        canOpenPop = false;
        popup->Open(*this);
        _popupOpenedForThisBarn = true;
        _triggeredTransferHaptic = false;
    }
}

void Barn::Update() {
    if (!_initialized) return;
    ::PopupWorker* popup = Popup();
    // The popup belongs to the whole interface, so only the barn that opened it counts down and
    // closes it.
    if (_popupOpenedForThisBarn) {
        _closeTimer -= engine::Time::DeltaTime();
        if (_closeTimer <= 0) {
            _popupOpenedForThisBarn = false;
            if (popup && popup->IsOpened()) popup->Close();
        }
    }
    if (::BarnHUD* hud = BarnHUD.Get()) {
        const GameController* game = GameController::Instance();
        const PlayerController* player = game ? game->Player.Get() : nullptr;
        // Compares squared lengths to avoid a square root: 100 stands for a distance of 10 units.
        const bool near = player && (player->transform()->Position() - transform()->Position()).SqrMagnitude() <= 100;
        const bool shown = isActiveAndEnabled() && !(popup && popup->IsOpened()) && near;
        // Moved before it is shown, so the gauge does not flash up at its old place.
        if (shown) hud->UpdatePos();
        if (hud->gameObject()->activeSelf() != shown) hud->gameObject()->SetActive(shown);
    }
    if (!canOpenPop && _closeTimer <= 0) canOpenPop = true;
}

// ---- the hand-over ----

void Barn::TransferToPlayer(engine::Transform* fromTransform) {
    GameController* game = GameController::Instance();
    if (!game || _transferingToPlayer) return;
    // A null argument means the barn itself hands over; EndHandOver uses this to decide whether
    // the pets celebrate.
    const bool fromBarn = fromTransform == nullptr;
    engine::Transform* from = fromTransform ? fromTransform : transform();
    _transferingToPlayer = true;
    // One buzz until the popup next opens, which rearms it; repeated hand-overs in between stay
    // silent.
    if (!_triggeredTransferHaptic) {
        GameController::TriggerHaptics(HapticKind::ImpactMedium);
        _triggeredTransferHaptic = true;
    }
    const auto save = GameController::GameSave();
    const bool dog = save && save->HasPet("Dog");
    const bool nianShou = save && save->HasPet("NianShou");
    // Two pets add their bonuses instead of multiplying them: 1.5 and 1.2 give 1.7, not 1.8.
    const float petFactor = dog && nianShou ? game->DogBarnMultiplier + game->NianShouBarnMultiplier - 1
                            : dog           ? game->DogBarnMultiplier
                            : nianShou      ? game->NianShouBarnMultiplier
                                            : 1.0f;
    const SkinManager* skins = SkinManager::instance();
    const float skinMultiplier = skins ? skins->SkinBarnMultiplier() : 1.0f;
    UIController* ui = UIController::Instance();
    bool any = false;
    for (const auto& [crop, v] : CropInventory(_purseDico)) {
        if (v == 0 || !crop) continue;
        any = true;
        int amount = v;
        // Never more drops than units, so a stock of 3 throws 3.
        const int drops = std::min(engine::Random::Range(8, 15), amount);
        // The flying icons need a cell to fly to: one unit goes in first.
        if (ui && !ui->HasInventoryCell(crop)) {
            game->AddToInventory(crop, 1, false);
            // The unit just credited is taken off, so it is not added again below.
            amount = v - 1;
        }
        engine::Tweens::DelayedCall(0.5f, [] { PlaySound("GroundThud", 0.3f); });
        engine::Tweens::DelayedCall(0.9f, [] { PlaySound("GroundThud", 0.1f); });
        for (int i = 0; i < drops; ++i) SpawnHandOverDrop(crop, from, dog);
        // The skin bonus is worked out on the amount before the pets raise it, so the two do not
        // compound. For 10 units, a skin multiplier of 1.25 gives 2.5, rounded to the even 2; a
        // pet factor of 1.5 gives 15, and 17 are credited.
        const double bonus = RoundHalfToEven(static_cast<double>((skinMultiplier - 1) * static_cast<float>(amount)));
        // Converting NaN or an out-of-range double to int is undefined, so NaN becomes 0 and the
        // rest is limited to the int range first.
        const int skinBonus = std::isnan(bonus) ? 0 : static_cast<int>(std::clamp(bonus, -2147483648.0, 2147483647.0));
        if (dog || nianShou) amount = engine::Mathf::CeilToInt(petFactor * static_cast<float>(amount));
        amount = SaturatingAdd(amount, skinBonus);
        // Credited now, with the stock emptied in the same step: whatever is saved next holds
        // the units once, in the inventory. Only the show takes its time.
        game->AddToInventory(crop, amount, false);
    }
    game->UpdateCropsSave();
    if (any) PlaySound("BarnCollect", 1);
    // The timers can outlive the barn, for example across a world change, so they hold a reference
    // that is checked before use instead of a raw this.
    engine::Ref<Barn> self(this);
    // An earlier bag animation would go on writing its own bag count alongside the new one.
    _bagsTween.Kill();
    // Drains only the picture of the bags over one second; the stock itself is zeroed right below.
    _bagsTween = engine::Tweens::Float(GetFullnessRatio(), 0, 1,
                                       [self](float f) {
                                           if (Barn* b = self.Get()) b->SetBagsFullness(f);
                                       })
                     .SetEase(engine::Ease::OutQuad)
                     .SetLink(gameObject(), engine::LinkBehaviour::KillOnDestroy);
    // Counts are set to zero but the entries stay, because AddToBarn accepts only crops that have
    // one.
    for (const auto& [crop, v] : CropInventory(_purseDico)) _purseDico.Set(crop, 0);
    SaveStocks();
    RefreshHUD();
    // A timer of the tween layer: it runs on while the section sleeps.
    engine::Tweens::DelayedCall(1.5f, [self, fromBarn] {
        if (Barn* b = self.Get()) b->EndHandOver(fromBarn);
    });
}

void Barn::SpawnHandOverDrop(const std::shared_ptr<CropData>& crop, engine::Transform* from, bool dog) {
    const Vector3 start = from->Position();
    // With the dog, about one drop in four is spawned with the flag set.
    Drop* drop = Drop::Spawn(crop, start, dog && engine::Random::Value() >= 0.75f);
    if (!drop) return;
    const float yaw = engine::Random::Range(-90.0f, 90.0f) * engine::Mathf::Deg2Rad;
    const float distance = engine::Random::Range(1.75f, 3.25f);
    // A yaw of 0 points along negative z and the range is 90 degrees to either side, so drops land
    // in a half circle on that side, 1.75 to 3.25 units out and slightly above the start height.
    const Vector3 landing = start + Vector3(0, 0.25f, 0) + Vector3(-std::sin(yaw), 0, -std::cos(yaw)) * distance;
    engine::Ref<Drop> ref(drop);
    // After the bounce the drop rests for 0.2 seconds, its icon flies to the interface, and the
    // drop is removed 0.1 seconds later. Each step checks the reference again, as the drop may be
    // gone by then.
    Drop::Bounce(drop->transform(), landing, [ref, crop] {
        engine::Tweens::DelayedCall(0.2f, [ref, crop] {
            Drop* d = ref.Get();
            if (!d) return;
            if (UIController* ui = UIController::Instance()) {
                // The position is read now, while the drop still exists; without a separate centre
                // the drop's own position serves.
                engine::Transform* centre = d->DropCenter ? d->DropCenter.Get() : d->transform();
                ui->FlyCrop(crop, centre->Position(), 0.6f, 0, true, crop->DropSpriteScale != 1, [] {
                    if (FarmSoundManager* sound = FarmSoundManager::Instance())
                        sound->PlayOnce("ItemDropPlop", true, 1, 1, 0.001f);
                    if (GameController* game = GameController::Instance()) game->UpdateCropsSave();
                });
            }
            engine::Tweens::DelayedCall(0.1f, [ref] {
                if (Drop* d = ref.Get()) d->Destroy();
            }).SetLink(d->gameObject());
        }).SetLink(ref->gameObject());
    });
}

void Barn::EndHandOver(bool fromBarn) {
    _transferingToPlayer = false;
    // Empty only when nothing came in during the show.
    bool stock = false;
    // Workers may have delivered during the show, so the flag is recomputed from the stock. If
    // something came in, the player's next touch starts another hand-over.
    for (const auto& [crop, count] : _purseDico) stock |= count > 0;
    _empty = !stock;
    // Workers that stopped to wait for the player are sent back to work now that the stock has
    // been collected.
    for (const auto& w : Workers)
        if (WorkerController* worker = w.Get(); worker && worker->State == WorkerController::StateMachine::WaitingForInput)
            worker->ContinueWorking();
    // A hand-over started from another transform ends here, without the pets' celebration.
    if (!fromBarn) return;
    if (GameController* game = GameController::Instance())
        for (const char* pet : {"Dog", "NianShou"})
            if (PetController* p = game->TryGetPet(pet)) p->Celebrate();
}
