#pragma once
// The SDK's exit dialog and more-games page.
#include "monetisation/Vorn/MonoSingleton.h"
#include "monetisation/Vorn/PayBase.h"

namespace Vorn {

class PayManager : public Extend::MonoSingleton<PayManager, PayBase> {
public:
    static const char* SimpleName() { return "PayManager"; }
    void init();
    bool IsSupportExit();
    void OpenExitGame();
    void OpenMoreGame();
};

}  // namespace Vorn
