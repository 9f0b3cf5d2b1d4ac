#include "tools/DebugOptions.h"

#include "engine/prefs/Prefs.h"

DebugOptions& DebugOptions::Current() {
    static DebugOptions current;
    return current;
}

bool DebugOptions::UseLocalTime() { return engine::Prefs::GetInt("UseLocalTime", 0) == 1; }

void DebugOptions::SetUseLocalTime(bool on) { engine::Prefs::SetInt("UseLocalTime", on ? 1 : 0); }

void DebugOptions::ResetSwitches() {
    canShowRain = true;
    NoAds_ = false;
}
