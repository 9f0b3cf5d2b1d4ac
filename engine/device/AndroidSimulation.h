#pragma once
// The Android classes the game reaches, simulated for the desktop: the engine's player class
// with its current activity, the build version, the vibrator service and vibration effects.
// Every call is recorded so tests can read what the game asked of the phone.
#include <string>
#include <vector>

#include "engine/device/JavaBridge.h"

namespace engine {

class AndroidSimulation {
public:
    static constexpr const char* kPlayerClass = "com.parcelfarm.engine.GamePlayer";
    static constexpr const char* kBuildVersionClass = "android.os.Build$VERSION";
    static constexpr const char* kVibrationEffectClass = "android.os.VibrationEffect";
    static constexpr int kDefaultAmplitude = -1;  // VibrationEffect.DEFAULT_AMPLITUDE

    // Registers the classes (again: replaces them and clears the record).
    static void Install(int apiLevel = 30);
    static void SetApiLevel(int apiLevel);
    static int ApiLevel();

    // What the simulated phone was asked, one line a call: "vibrate(13L)",
    // "createOneShot(13L,50)", "vibrate(VibrationEffect)", ...
    static const std::vector<std::string>& Calls();
    static void ClearCalls();
    static std::shared_ptr<JavaObject> CurrentActivity();
};

}  // namespace engine
