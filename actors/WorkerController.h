#pragma once
// An automatic farm hand of a barn. So far it has what barns, crop cells and the sections'
// catch-up ask of it: its fields and crop, its level and fill rate, and its purse. Walking,
// working and unloading come with the actors.
#include <memory>
#include <vector>

#include "actors/HumanController.h"
#include "world/CropData.h"

class WorkerController : public HumanController {
public:
    // The fields this worker serves; the first one's crop is the worker's crop.
    std::vector<engine::Ref<Field>> Fields;
    int Level = 0;
    // Where harvest drops fly to.
    engine::Ref<engine::Transform> CollectRoot;

    // None while it serves no field.
    std::shared_ptr<CropData> Crop() const;
    // Units per minute at its level, between the game controller's slowest and fastest fill.
    float GetFillPerMinute() const;
    // Harvest it produced; the purse fills up to its capacity.
    void IncreasePurseQuantity(int amount);
    // A harvest drop reached the worker.
    void OnDropAddedToPurse() {}
    int Purse() const { return _purse; }
    // The run's playback speed grows with the worker's walking speed.
    float GetRunningSpeed() const override;
    // Workers walk toward their own goals with the workers; until then they stand.
    engine::Vector2 UpdateJoystick() override { return engine::Vector2::Zero(); }

private:
    int _purse = 0;
    int _purseCapacity = 50;
};
