/*
 * Sends custom events over AndroidBridge under one method name, TJCustomEvent, telling the three
 * forms apart by their arguments.
 */
#include "monetisation/Vorn/TjAndroid.h"

#include "monetisation/Vorn/AndroidBridge.h"

namespace Vorn {

void TjAndroid::TJCustomEvent(const std::string& eventId) { AndroidBridge::Instance().CallFun("TJCustomEvent", {eventId}); }

void TjAndroid::TJCustomEvent(const std::string& eventId, const std::string& label) {
    AndroidBridge::Instance().CallFun("TJCustomEvent", {eventId, label});
}

void TjAndroid::TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) {
    AndroidBridge::Instance().CallFun("TJCustomEvent", {eventId, DicToMap(attributes)});
}

// Copies the pairs over in their given order; an empty list gives an empty map.
engine::JavaMap TjAndroid::DicToMap(const TjAttributes& attributes) {
    return engine::JavaMap(attributes.begin(), attributes.end());
}

}  // namespace Vorn
