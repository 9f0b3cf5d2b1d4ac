#pragma once
// A section's barn, as the parcel and the world controller see it: its workers' production
// for the catch-up, its stock and fullness for the gains.
#include <functional>
#include <memory>

class CropData;

class IBarnContent {
public:
    virtual ~IBarnContent() = default;
    virtual void Init(bool fromInit) = 0;
    // The barn's workers in list order: their crop (none when unset) and fill per minute.
    virtual int WorkerCount() const = 0;
    virtual std::shared_ptr<CropData> WorkerCrop(int index) const = 0;
    virtual float WorkerFillPerMinute(int index) const = 0;
    virtual bool IsWorkerOfCropTypeUnlocked(const CropData& crop) const = 0;
    virtual void AddToBarn(const std::shared_ptr<CropData>& crop, int amount) = 0;
    // Below 0 when the barn has nothing to be full of.
    virtual float GetActualFullnessRatio() const = 0;
    virtual void ForEachStock(const std::function<void(const std::shared_ptr<CropData>& crop, int count)>& fn) const = 0;
    virtual void SetBigBarn(bool big) = 0;
};
