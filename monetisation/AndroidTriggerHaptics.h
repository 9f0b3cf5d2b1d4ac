#pragma once
// The phone's vibrator through the Java bridge: one-shot and waveform effects on Android 8
// (API 26) and later, the plain timed vibrations before. Usable once the component has been
// enabled; before that every operation does nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/device/JavaBridge.h"
#include "engine/scene/Component.h"
#include "monetisation/HapticKind.h"

class AndroidTriggerHaptics : public engine::Behaviour {
public:
    static inline std::string enginePlayerClass;
    static inline std::shared_ptr<engine::JavaObject> currentActivity;
    static inline std::shared_ptr<engine::JavaObject> vibrator;
    static inline std::string vibrationEffectClass;  // empty below API 26
    static inline int defaultAmplitude = 0;

    static void CreateOneShot(std::int64_t milliseconds, int amplitude);
    static void CreateOneShot(std::int64_t milliseconds);
    static void CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes, int repeat);
    static void CreateWaveform(const std::vector<std::int64_t>& timings, int repeat);
    static bool HasVibrator();
    static bool HasAmplituideControl();
    static void Cancel();
    static bool isAndroid() { return true; }
    static int getSDKInt();

    // The effect of a feedback kind (the game controller gates it with the haptics switch).
    static void Play(HapticKind kind);

    // Forgets the handles (tests).
    static void ResetHandles();

    void OnEnable() override;

private:
    static engine::JavaValue CallVibrator(std::string_view method, const engine::JavaArgs& args = {});
    static void VibrateEffect(std::string_view create, const engine::JavaArgs& args);
};
