#pragma once
// The one way to the SDK's Java side: static methods of the SDK's bridge class, or, when no
// bridge class can be opened, instance methods of the current activity.
#include <memory>
#include <string>
#include <string_view>

#include "engine/device/JavaBridge.h"
#include "monetisation/Vorn/Singleton.h"

namespace Vorn {

class AndroidBridge : public Extend::Singleton<AndroidBridge> {
public:
    // The SDK's Java bridge class, and the class tried when it is missing.
    static inline std::string BridgeClassName = "com.parcelfarm.vorn.VornBridge";
    static inline std::string FallbackClassName = "com.parcelfarm.vorn.VornBridgeLegacy";

    std::shared_ptr<engine::JavaObject> curActivity;
    std::string androidBridgeClass;  // the class that was opened; empty when none

    void CallFun(std::string_view funName, const engine::JavaArgs& args = {});
    // Text and bool answers; a Java null or a missing answer reads as "" or false.
    template <typename T>
    T CallFun(std::string_view funName, const engine::JavaArgs& args = {}) {
        return engine::JavaBridge::As<T>(Invoke(funName, args));
    }
    void CallActivityFun(std::string_view funName);

protected:
    void OnSingletonInit() override;

private:
    engine::JavaValue Invoke(std::string_view funName, const engine::JavaArgs& args);
};

}  // namespace Vorn
