#pragma once
// One 6 x 6 cell of a world's grid. A locked parcel is offered once it touches unlocked land
// and its prerequisites are unlocked; the player buys it by standing on it, paying into its
// wallet each physics step; at its price it unlocks and reveals its content.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "core/ParcelPosition.h"
#include "core/ParcelWallet.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class AnimalController;
class Barn;
class Dock;
class Field;
class FishemanPNJ;
class Merchand;
class SpecialPNJ;
class Tree;
class World;
class WorldSection;

class Parcel : public engine::Behaviour, public IDetectable {
public:
    enum class Neighbor { UP = 0, RIGHT = 1, DOWN = 2, LEFT = 3 };
    static constexpr float Size = 6;
    // The player-presence box is looked for on this layer (the worn skin's).
    static constexpr int PlayerLayer = 14;

    // ---- scene data ----
    int SectionIndex = 0;
    std::vector<engine::Ref<Parcel>> ParcelDependencies;
    bool IsLocked = true;
    bool IsBridge = false;
    bool IsDock = false;
    bool IsPier = false;
    bool AddPointWhenUnlock = true;
    engine::TemplateRef ParcelDrop;
    engine::Ref<engine::GameObject> VisualRoot;
    engine::Ref<engine::Transform> GroundRoot;
    engine::Ref<engine::Transform> AssetRooot;
    engine::Ref<engine::GameObject> LockedSprite;
    // The lock sign's price label and the picture beside it (coin or land).
    engine::Ref<engine::Text> AmountToUnlockText;
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::GameObject> Bound;
    // UP, RIGHT, DOWN, LEFT; none at the world's edge.
    std::vector<engine::Ref<Parcel>> Neighbors;
    std::shared_ptr<engine::Sprite> CoinSprite;
    std::shared_ptr<engine::Sprite> LandSprite;
    HugeNumber UnlockPrice = HugeNumber(30);
    int LandUnlockPrice = 0;
    int OverrideLandUnlockPrice = -1;
    engine::Ref<::Field> Field;
    engine::Ref<AnimalController> Animal;
    engine::Ref<::Tree> Tree;
    engine::Ref<::Barn> Barn;
    engine::Ref<Merchand> Merchant;
    engine::Ref<::Dock> Dock;
    engine::Ref<::SpecialPNJ> SpecialPNJ;
    engine::Ref<FishemanPNJ> Fisheman;
    engine::Ref<engine::GameObject> MiniMapCell;
    float BoxCastExtend = 0.1f;
    std::array<float, 4> Padding{2.5f, 2.5f, 2.5f, 2.5f};
    std::string TrackingID;
    engine::Ref<engine::GameObject> MinimapPOI;
    int pathfindingWeight = 0;

    // ---- run time ----
    // Filled when the world is built: parcels listing this one among their dependencies.
    std::vector<engine::Ref<Parcel>> ParcelDepedents;
    bool IsInUnlockAnim = false;
    int PathFindingDistance = 0;

    const ParcelPosition& Index();
    std::string TrackingIndex();
    // UnlockPrice x the world's inflation, halved from the 21st parcel bought.
    HugeNumber UnlockPriceWithInflation() const;
    HugeNumber WalletAmount() const;
    void SetWalletAmount(const HugeNumber& amount);
    // Price left to pay, never below zero.
    HugeNumber RemainingAmount() const;

    void AwakeInit();
    void Init(bool fromInit);
    void Refresh();
    void RefreshUI(bool round = true);
    void RefreshSouldShowParcel();
    bool DependenciesAreUnlocked() const;
    bool ShouldShowParcel() const { return _shouldShowParcel; }
    bool IsSignVisible() const { return _visible; }
    bool IsPlayerNear() const;
    // One payment step of the player standing on the parcel.
    void Interact(engine::Ref<engine::GameObject> sender) override;
    void CheckUnlock(bool fromInit);
    void Unlock(bool fromInit);
    void TrackUnlockParcel();
    void RefreshParcelAround(Parcel* ignore);
    void RefreshDependentsParcels();
    void UpgradeProduceLevel(const std::shared_ptr<CropData>& crop, float delay);
    void SpawnParcelIcon();
    void POIBlink();
    void POIStopBlink();
    std::shared_ptr<CropData> GetCrop() const;
    // Coins per minute of the content at the given levels in the given world (none: loaded).
    HugeNumber GetAverageGainPerMinute(const CropLevelMap* levels = nullptr, const World* world = nullptr) const;
    HugeNumber GetAverageGainPerMinuteWithInflation(const CropLevelMap* levels = nullptr,
                                                    const World* world = nullptr) const;
    int GetUnlockOrder() const;
    static HugeNumber Min(const HugeNumber& a, const HugeNumber& b) { return b < a ? b : a; }
    // The pop-in of trees, barns, animals, merchants and decorations.
    static void PopTween(engine::Transform* asset, std::function<void()> onComplete, float jumpyness);

    // The lock sign: its label and whether it shows the land icon (else the coin icon).
    const std::string& LockLabel() const { return _lockLabel; }
    bool LockShowsLand() const { return _lockShowsLand; }
    bool IsGivingMoney() const { return _isGivingMoney; }
    const HugeNumber& AmountToGive() const { return _amountToGive; }

    // ---- path graph ----
    int PathFindingId() const { return _PathFindingId; }
    WorldSection* Section() const;
    // Joins the section's graph once and links the grid neighbours allowed (a barn only below).
    void InitPathFinding();
    // Links both ways with the parcel at grid offset (dx, dy) when it is an unlocked parcel of
    // the same section and, unless connectToBarn, carries no barn.
    void ConnectNeighboringParcel(int dx, int dy, bool connectToBarn);
    const std::vector<engine::Ref<Parcel>>& ConnectedParcels() const { return _neighboringParcels; }
    // The parcels to walk after this one up to the target; none across sections, outside the
    // graph or when the target cannot be reached.
    std::optional<std::vector<Parcel*>> FindPathTo(Parcel& target);
    // Whether a walker standing at `position` on this parcel must not cross toward that side:
    // no open land there, or the open neighbour is entered past its own closed edge.
    bool IsSideBlocked(Neighbor side, const engine::Vector3& position) const;

    void Update() override;
    void LateUpdate() override;

private:
    static int LandBalance();
    Parcel* NeighborAt(Neighbor side) const;
    void EndUnlockAnimation();
    engine::GameObject* ContentObject(const engine::Object* content) const;
    void SetPOIVisible(bool visible);

    ParcelPosition _index;
    bool _indexComputed = false;
    bool _hasBeenAwakeInitied = false;
    bool _landAdjusted = false;
    bool _visible = false;
    int _lastFrameDonated = -10;
    bool _consecutiveUnlocking = false;
    float _timeToIncreaseDonation = 2;
    float _timerToIncreaseDonation = 2;
    HugeNumber _amountToGive = HugeNumber(1);
    bool _shouldShowParcel = false;
    bool _inInteraction = false;
    bool _isGivingMoney = false;
    std::shared_ptr<ParcelWallet> _thisParcelWalletSave;
    int _PathFindingId = -1;
    engine::Ref<WorldSection> _section;
    std::vector<engine::Ref<Parcel>> _neighboringParcels;
    engine::Tween _blinkTween;
    std::string _lockLabel;
    bool _lockShowsLand = false;
};
