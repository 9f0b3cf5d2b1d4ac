#pragma once
// The haptic kinds under the name the game's callers use with GameController::TriggerHaptics.
#include "monetisation/HapticKind.h"

struct iOSHapticFeedback {
    using iOSFeedbackType = HapticKind;
};
