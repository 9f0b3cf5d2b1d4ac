#pragma once
// What the save records ask of the game controller and the world controller, set by those
// controllers when they wake. The records own no scene object, so they reach them through
// these; an unset hook answers as if the controller were absent.
#include <functional>
#include <string>

struct SaveHooks {
    // The loaded world's index (WorldController.CurrentWorldIndex).
    static inline std::function<int()> CurrentWorldIndex;
    // A barn or bike rental ran out (GameController.OnBarnTrialEnded / OnBikeTrialEnded).
    static inline std::function<void()> OnBarnTrialEnded;
    static inline std::function<void()> OnBikeTrialEnded;
    // A pet rental seen running in this run ran out, with the pet's ID (GameController.OnAnimalTrialEnded).
    static inline std::function<void(const std::string& animalId)> OnAnimalTrialEnded;
    // New barn records start with the third worker's upgrade paid by video (GameController.UseAdOnThirdWorker).
    static inline std::function<bool()> UseAdOnThirdWorker;

    static void Reset() {
        CurrentWorldIndex = nullptr;
        OnBarnTrialEnded = nullptr;
        OnBikeTrialEnded = nullptr;
        OnAnimalTrialEnded = nullptr;
        UseAdOnThirdWorker = nullptr;
    }
};
