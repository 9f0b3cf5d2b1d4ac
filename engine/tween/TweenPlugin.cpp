/*
 * Gives plugins without a start value an ApplyFrom that warns and returns false.
 */
#include "engine/tween/TweenPlugin.h"

#include "engine/log/Log.h"

namespace engine {

bool TweenPlugin::ApplyFrom(TweenCore&, const TweenValue*) {
    Log::Warning("Tween From: this kind of tween has no start value to set");
    return false;
}

}  // namespace engine
