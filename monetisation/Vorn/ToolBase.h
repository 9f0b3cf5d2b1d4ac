#pragma once
// The SDK's device tools the game reaches: a short vibration and leaving the application.
namespace Vorn {

class ToolBase {
public:
    virtual ~ToolBase() = default;
    virtual void init() = 0;
    virtual void ShockPhone() = 0;
    virtual void ApplicationExit() = 0;
};

}  // namespace Vorn
