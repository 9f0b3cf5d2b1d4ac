/*
 * Hands vibration and exit to one ToolAndroid, which init creates once and both calls ensure
 * before using mInterface.
 */
#include "monetisation/Vorn/ToolManager.h"

#include "monetisation/Vorn/ToolAndroid.h"

namespace Vorn {

void ToolManager::init() {
    if (mInterface) return;
    mInterface = std::make_unique<ToolAndroid>();
    mInterface->init();
}

void ToolManager::ShockPhone() {
    init();
    mInterface->ShockPhone();
}

void ToolManager::ApplicationExit() {
    init();
    mInterface->ApplicationExit();
}

}  // namespace Vorn
