/*
 * Picks the target for calls to the SDK's Java side once, when the singleton is set up, and sends
 * later calls there. Both CallFun forms go through Invoke, while CallActivityFun addresses the
 * activity directly.
 */
#include "monetisation/Vorn/AndroidBridge.h"

#include "engine/device/AndroidSimulation.h"
#include "engine/log/Log.h"

namespace Vorn {

void AndroidBridge::OnSingletonInit() {
    for (const std::string* name : {&BridgeClassName, &FallbackClassName}) {
        // The first class found wins; a warning is logged for each one missed before it.
        if (engine::JavaBridge::HasClass(*name)) {
            androidBridgeClass = *name;
            break;
        }
        engine::Log::Warning("AndroidBridge:OnsingletonInit can't find '" + *name + "'");
    }
    curActivity = engine::JavaBridge::As<std::shared_ptr<engine::JavaObject>>(
        engine::JavaBridge::GetStatic(engine::AndroidSimulation::kPlayerClass, "currentActivity"));
    if (!curActivity) engine::Log::Error("AndroidManger curActivity is null !");
}

engine::JavaValue AndroidBridge::Invoke(std::string_view funName, const engine::JavaArgs& args) {
    // An opened bridge class takes precedence and works without an activity.
    if (!androidBridgeClass.empty()) return engine::JavaBridge::CallStatic(androidBridgeClass, funName, args);
    // Without an activity there is nobody to call: the call does nothing.
    if (!curActivity) return {};
    // The same function name is looked up on the activity, as an instance method.
    return engine::JavaBridge::Call(curActivity, funName, args);
}

void AndroidBridge::CallFun(std::string_view funName, const engine::JavaArgs& args) { Invoke(funName, args); }

void AndroidBridge::CallActivityFun(std::string_view funName) {
    if (!curActivity) return;
    engine::JavaBridge::Call(curActivity, funName);
}

}  // namespace Vorn
