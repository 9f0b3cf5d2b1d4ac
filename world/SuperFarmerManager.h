#pragma once
// The super-farmer power-up's time model, made by the game controller at start-up with its
// durations: the remaining time as a fractional level over the steps, what the next purchase
// adds, and the purchase itself.
#include <memory>
#include <vector>

class SuperFarmerSave;

class SuperFarmerManager {
public:
    explicit SuperFarmerManager(std::vector<int> durations = {30, 90, 180, 300}) {
        _superFarmerDurations = std::move(durations);
    }
    // Seconds per step.
    static const std::vector<int>& Durations() { return _superFarmerDurations; }

    // The level of `seconds` left: i + the share of step i they reach, n at the total or more.
    static float LevelOf(double seconds);
    // The farm save's record, made there when it has none (none without a save).
    std::shared_ptr<SuperFarmerSave> Save() const;
    // The level of the remaining time of the save's period.
    float RemainingTime() const;
    // The step the remaining time is in; -1 when none is left.
    int ComputeCurrentExtension() const;
    // Minutes the next purchase adds: the step after the current one, the last at most.
    float GetNextExtraTime() const;
    // A purchase: the farmer shows it, the time is added, the HUD's bars follow, the game saves.
    void OnSuperFarmerBought(float minutes);
    // More time may be bought while less than the last step is left.
    bool CanBuySuperFarmer() const { return RemainingTime() < static_cast<float>(_superFarmerDurations.size()) - 1; }
    // The fill of the HUD's bars.
    float RemainingTimePerFrac() const;

private:
    static inline std::vector<int> _superFarmerDurations{30, 90, 180, 300};
};
