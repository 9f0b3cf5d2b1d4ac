#pragma once
// The parcel icon thrown after a purchase: it flies to the parcel counter.
#include "world/CoinDrop.h"

class ParcelDrop : public CoinDrop {
public:
    using CoinDrop::Collect;
    void Collect(const HugeNumber& value, float delay) override;
};
