#pragma once
// The SDK's store side as the game reaches it: its exit dialog and more-games page.
namespace Vorn {

class PayBase {
public:
    virtual ~PayBase() = default;
    virtual void init() = 0;
    virtual bool IsSupportExit() = 0;
    virtual void OpenExitGame() = 0;
    virtual void OpenMoreGame() = 0;
};

}  // namespace Vorn
