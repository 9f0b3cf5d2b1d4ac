#pragma once
// The SDK's device tools: a short vibration and leaving the application.
#include "monetisation/Vorn/MonoSingleton.h"
#include "monetisation/Vorn/ToolBase.h"

namespace Vorn {

class ToolManager : public Extend::MonoSingleton<ToolManager, ToolBase> {
public:
    static const char* SimpleName() { return "ToolManager"; }
    void init();
    void ShockPhone();
    void ApplicationExit();
};

}  // namespace Vorn
