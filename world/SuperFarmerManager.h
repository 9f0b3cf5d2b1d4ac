#pragma once
// The super-farmer power-up's time model, made by the game controller at start-up with its
// durations. The levels over the remaining time come with the super farmer.
#include <vector>

class SuperFarmerManager {
public:
    explicit SuperFarmerManager(std::vector<int> durations = {30, 90, 180, 300}) {
        _superFarmerDurations = std::move(durations);
    }
    // Seconds per step.
    static const std::vector<int>& Durations() { return _superFarmerDurations; }

private:
    static inline std::vector<int> _superFarmerDurations{30, 90, 180, 300};
};
