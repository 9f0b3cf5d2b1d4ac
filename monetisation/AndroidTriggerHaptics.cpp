/*
 * Plays haptic feedback by calling the Android vibrator service through the Java bridge. OnEnable
 * fetches the activity, the vibrator and the effect class into static fields, and the static
 * methods read them from then on. Play turns a feedback kind into a duration or pattern with
 * strengths. CreateOneShot and CreateWaveform choose between effect objects and plain vibrations
 * by API level. VibrateEffect builds an effect and hands it to CallVibrator, where exceptions from
 * the vibrator end as log warnings.
 */
#include "monetisation/AndroidTriggerHaptics.h"

#include <exception>

#include "engine/device/AndroidSimulation.h"
#include "engine/log/Log.h"

using engine::JavaArgs;
using engine::JavaBridge;
using engine::JavaValue;
using engine::Log;

namespace {
// The "$" is the Java runtime's notation for a nested class: VERSION sits inside Build.
constexpr const char* kBuildVersion = "android.os.Build$VERSION";
constexpr const char* kVibrationEffect = "android.os.VibrationEffect";
// VibrationEffect and hasAmplitudeControl do not exist below this level, so the level is checked
// before either is used.
constexpr int kEffectsApi = 26;
}  // namespace

void AndroidTriggerHaptics::OnEnable() {
    enginePlayerClass = engine::AndroidSimulation::kPlayerClass;
    // The vibrator is a system service obtained from the activity; without an activity it stays
    // null and CallVibrator returns early.
    currentActivity = JavaBridge::As<std::shared_ptr<engine::JavaObject>>(JavaBridge::GetStatic(enginePlayerClass, "currentActivity"));
    vibrator = currentActivity ? JavaBridge::As<std::shared_ptr<engine::JavaObject>>(
                                     JavaBridge::Call(currentActivity, "getSystemService", {std::string("vibrator")}))
                               : nullptr;
    // Cleared first, so the name is non-empty only after the level check below has passed.
    vibrationEffectClass.clear();
    if (getSDKInt() >= kEffectsApi) {
        vibrationEffectClass = kVibrationEffect;
        defaultAmplitude = JavaBridge::As<std::int32_t>(JavaBridge::GetStatic(vibrationEffectClass, "DEFAULT_AMPLITUDE"));
    }
}

// Afterwards the vibration calls stop at their null checks until OnEnable runs again.
void AndroidTriggerHaptics::ResetHandles() {
    enginePlayerClass.clear();
    currentActivity.reset();
    vibrator.reset();
    vibrationEffectClass.clear();
    defaultAmplitude = 0;
}

int AndroidTriggerHaptics::getSDKInt() { return JavaBridge::As<std::int32_t>(JavaBridge::GetStatic(kBuildVersion, "SDK_INT")); }

// A failing vibrator must not break the play that asked for feedback.
JavaValue AndroidTriggerHaptics::CallVibrator(std::string_view method, const JavaArgs& args) {
    if (!vibrator) return {};
    try {
        return JavaBridge::Call(vibrator, method, args);
    } catch (const std::exception& ex) {
        Log::Warningf("Vibrator {} failed: {}", method, ex.what());
    } catch (...) {
        // Catches what is thrown without deriving from std::exception, so that it does not reach
        // the caller either.
        Log::Warningf("Vibrator {} failed", method);
    }
    return {};
}

void AndroidTriggerHaptics::VibrateEffect(std::string_view create, const JavaArgs& args) {
    // Building the effect is itself a bridge call that can throw, outside the handler in
    // CallVibrator, so it needs its own. A null effect vibrates nothing.
    try {
        auto effect = JavaBridge::As<std::shared_ptr<engine::JavaObject>>(JavaBridge::CallStatic(vibrationEffectClass, create, args));
        if (effect) CallVibrator("vibrate", {effect});
    } catch (const std::exception& ex) {
        Log::Warningf("VibrationEffect.{} failed: {}", create, ex.what());
    } catch (...) {
        Log::Warningf("VibrationEffect.{} failed", create);
    }
}

void AndroidTriggerHaptics::CreateOneShot(std::int64_t milliseconds, int amplitude) {
    if (!vibrator) return;
    // CreateOneShot(13, 80) plays 13 ms at strength 80 from API 26 on; on API 25 it becomes
    // vibrate(13) and the strength is dropped.
    if (getSDKInt() >= kEffectsApi) VibrateEffect("createOneShot", {milliseconds, std::int32_t{amplitude}});
    else CallVibrator("vibrate", {milliseconds});
}

void AndroidTriggerHaptics::CreateOneShot(std::int64_t milliseconds) { CreateOneShot(milliseconds, defaultAmplitude); }

void AndroidTriggerHaptics::CreateWaveform(const std::vector<std::int64_t>& timings, const std::vector<int>& amplitudes,
                                           int repeat) {
    if (!vibrator) return;
    // Android pairs the two lists entry by entry and rejects lists of different lengths. A repeat
    // of -1 plays the pattern once; another value is the index to loop from until Cancel.
    if (getSDKInt() >= kEffectsApi)
        VibrateEffect("createWaveform", {timings, std::vector<std::int32_t>(amplitudes.begin(), amplitudes.end()),
                                         std::int32_t{repeat}});
    else CallVibrator("vibrate", {timings, std::int32_t{repeat}});
}

// Without strengths the timings alternate between off and on, starting with off: {0, 20} vibrates
// at once for 20 ms.
void AndroidTriggerHaptics::CreateWaveform(const std::vector<std::int64_t>& timings, int repeat) {
    if (!vibrator) return;
    if (getSDKInt() >= kEffectsApi) VibrateEffect("createWaveform", {timings, std::int32_t{repeat}});
    else CallVibrator("vibrate", {timings, std::int32_t{repeat}});
}

bool AndroidTriggerHaptics::HasVibrator() { return JavaBridge::As<bool>(CallVibrator("hasVibrator")); }

bool AndroidTriggerHaptics::HasAmplituideControl() {
    if (!vibrator || getSDKInt() < kEffectsApi) return false;
    return JavaBridge::As<bool>(CallVibrator("hasAmplitudeControl"));
}

void AndroidTriggerHaptics::Cancel() { CallVibrator("cancel"); }

void AndroidTriggerHaptics::Play(HapticKind kind) {
    // Success and Failure share these five timings, so their strength lists need five entries too.
    // The zero strengths turn the 4 ms entries into pauses: three pulses in 47 ms, rising for
    // Success and falling for Failure.
    static const std::vector<std::int64_t> pulses = {13, 4, 13, 4, 13};
    switch (kind) {
        case HapticKind::SelectionChange: CreateOneShot(13, 20); break;
        case HapticKind::ImpactLight: CreateOneShot(13, 30); break;
        case HapticKind::ImpactMedium: CreateOneShot(13, 50); break;
        case HapticKind::ImpactHeavy: CreateOneShot(13, 80); break;
        case HapticKind::Success: CreateWaveform(pulses, {20, 0, 50, 0, 80}, -1); break;
        case HapticKind::Warning: CreateOneShot(13, 100); break;
        case HapticKind::Failure: CreateWaveform(pulses, {80, 0, 50, 0, 20}, -1); break;
        case HapticKind::None: break;
        // Reached by a number cast to HapticKind that matches none of its values.
        default: CreateOneShot(13, defaultAmplitude); break;
    }
}
