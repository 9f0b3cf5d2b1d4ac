#pragma once
// The coins paid so far into a parcel that is still locked.
#include "core/HugeNumber.h"
#include "core/ParcelPosition.h"

class ParcelWallet : public ParcelPosition {
public:
    HugeNumber Wallet;

    ParcelWallet() = default;
    ParcelWallet(int x_, int y_, HugeNumber wallet) : ParcelPosition(x_, y_), Wallet(wallet) {}

    const ParcelPosition& Position() const { return *this; }
};

template <class V>
void Describe(V& v, ParcelWallet& w) {
    v.Field("x", w.x);
    v.Field("y", w.y);
    v.Field("Wallet", w.Wallet);
}
