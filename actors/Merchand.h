#pragma once
// A merchant standing on a parcel who buys a fixed set of crops. While the farmer touches it,
// it sells one batch of a crop it buys every physics step, dances, and bounces out a coin per
// batch that flies to the counter and pays. With nothing it buys in the inventory, a touch
// shows the shared bubble with its crops and prices; a floating coin sign tells from afar that
// it would buy something now.
#include <limits>
#include <memory>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "world/CropData.h"
#include "world/IDetectable.h"

class FieldSign;

class Merchand : public engine::Behaviour, public IDetectable {
public:
    // ---- scene data ----
    engine::Ref<engine::Transform> MerchandPos;
    // The coin that bounces out per sold batch.
    engine::TemplateRef CoinDrop;
    // The merchant's model, with its states "Happy" and "Idle".
    engine::Ref<engine::Animator> Anim;
    engine::TemplateRef SignPrefab;
    // The crops it buys, in order.
    std::vector<std::shared_ptr<CropData>> Crops;
    // Seconds of dancing after the last sale.
    float HappyDuration = 5;

    // One touch of the farmer: a batch sold, or the bubble.
    void Interact(engine::Ref<engine::GameObject> sender) override;
    // Sells one batch, bouncing its coin from `fromTransform` (none: this merchant; another
    // point marks a sale made from elsewhere); answers the batch's gain, 0 when nothing sold.
    HugeNumber SellFrame(engine::Ref<engine::GameObject> sender, engine::Transform* fromTransform,
                         float speedMultiplier);
    // Some crop it buys is in the game controller's inventory.
    bool CanSellToThisMerchand() const;
    // Its parcel was set up as unlocked: shown at once at load, else after a short pause.
    void StartAnimation(bool fromInit);
    // The gain of a sale made by touching this merchant.
    void AddSoldAmount(const HugeNumber& amount) { _soldAmount += amount; }
    // Ends a sale by touch: the total pops up and the "Money" sound plays.
    void FlushSoldAmount();
    void SpawnAmountText(const HugeNumber& amount);
    // The coin of a sale worth `value` bounces out from the sale point and flies to the
    // counter: a show only, the sale paid it.
    void SpawnCoin(const HugeNumber& value, engine::Transform* fromTransform);

    const HugeNumber& SoldAmount() const { return _soldAmount; }
    bool IsInterracting() const { return _isInterracting; }
    bool SignIsVisible() const { return _signIsVisible; }
    void SetSignIsVisible(bool visible);
    // The shared bubble shows this merchant's crops.
    bool IsShowingBubble() const;
    void SetIsShowingBubble(bool showing);
    bool IsDancing() const { return _isDancing; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // The per-frame step; `fromFrame` when the frame runs it, not a sale.
    void FrameStep(bool fromFrame);

    float _danceStart = std::numeric_limits<float>::lowest();
    engine::Ref<FieldSign> _sign;
    bool _isInterracting = false;
    bool _signIsVisible = false;
    float _dontShowBubbleBefore = std::numeric_limits<float>::lowest();
    float _hideBubbleAfter = std::numeric_limits<float>::lowest();
    HugeNumber _soldAmount = HugeNumber(0);
    bool _isDancing = false;
    bool _triggeredSellHaptics = false;
    // The physics-step time the contact was last judged at: touches come with physics steps,
    // so a frame without one says nothing about the contact.
    float _judgedAtFixedTime = std::numeric_limits<float>::lowest();
};
