/*
 * Android side of ToolBase, keeping no state, hence the empty init.
 */
#pragma once
#include "monetisation/Vorn/ToolBase.h"

namespace Vorn {

class ToolAndroid : public ToolBase {
public:
    void init() override {}
    void ShockPhone() override;
    void ApplicationExit() override;
};

}  // namespace Vorn
