/*
 * Android side of PayBase, with nothing to set up in init.
 */
#pragma once
#include "monetisation/Vorn/PayBase.h"

namespace Vorn {

class PayAndroid : public PayBase {
public:
    void init() override {}
    bool IsSupportExit() override;
    void OpenExitGame() override;
    void OpenMoreGame() override;
};

}  // namespace Vorn
