#pragma once
// A merchant on a parcel: the crops it buys, its sign and the running total of a sale by
// touch. Selling by touch, the sign's object, the popping total and the bubble come with the
// actors.
#include <memory>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/scene/Component.h"
#include "world/CropData.h"

class Merchand : public engine::Behaviour {
public:
    // The crops it buys, in order.
    std::vector<std::shared_ptr<CropData>> Crops;

    // Some crop it buys is in the game controller's inventory.
    bool CanSellToThisMerchand() const;
    bool SignIsVisible() const { return _signIsVisible; }
    void SetSignIsVisible(bool visible) { _signIsVisible = visible; }
    // Its parcel was set up as unlocked: shown at once at load, else after a short pause.
    void StartAnimation(bool fromInit);
    // The gain of a sale made by touching this merchant.
    void AddSoldAmount(const HugeNumber& amount) { _soldAmount += amount; }
    // Ends a sale by touch: the total shows (with the actors) and the "Money" sound plays.
    void FlushSoldAmount();
    const HugeNumber& SoldAmount() const { return _soldAmount; }

private:
    HugeNumber _soldAmount = HugeNumber(0);
    bool _signIsVisible = false;
};
