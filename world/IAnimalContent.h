#pragma once
// A farm animal (or hive) on a parcel, as the parcel and the world controller see it.
#include <memory>

class CropData;

class IAnimalContent {
public:
    virtual ~IAnimalContent() = default;
    // The product; none for an animal that gives nothing.
    virtual std::shared_ptr<CropData> Loot() const = 0;
    virtual int UnlockOrder() const = 0;
    virtual void Init(bool fromInit) = 0;
    virtual bool ReadyToCollect() const = 0;
};
