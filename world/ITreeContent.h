#pragma once
// A fruit tree on a parcel, as the parcel and the world controller see it.
#include <memory>

class CropData;

class ITreeContent {
public:
    virtual ~ITreeContent() = default;
    virtual std::shared_ptr<CropData> Data() const = 0;
    virtual int UnlockOrder() const = 0;
    virtual void Init(bool fromInit) = 0;
    virtual int FruitSlotCount() const = 0;
    // Shown fruits over slots.
    virtual float Fillratio() const = 0;
    virtual bool IsShakeable() const = 0;
};
