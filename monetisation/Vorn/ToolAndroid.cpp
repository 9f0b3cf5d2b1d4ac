/*
 * Passes both device tools to AndroidBridge as calls without arguments, expecting no answer.
 */
#include "monetisation/Vorn/ToolAndroid.h"

#include "monetisation/Vorn/AndroidBridge.h"

namespace Vorn {

void ToolAndroid::ShockPhone() { AndroidBridge::Instance().CallFun("shockPhone"); }
void ToolAndroid::ApplicationExit() { AndroidBridge::Instance().CallFun("applicationExit"); }

}  // namespace Vorn
