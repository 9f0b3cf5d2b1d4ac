/*
 * Turns the three store calls into calls by name on AndroidBridge; only isSupportExit brings back
 * a value.
 */
#include "monetisation/Vorn/PayAndroid.h"

#include "monetisation/Vorn/AndroidBridge.h"

namespace Vorn {

bool PayAndroid::IsSupportExit() { return AndroidBridge::Instance().CallFun<bool>("isSupportExit"); }
void PayAndroid::OpenExitGame() { AndroidBridge::Instance().CallFun("openExitGame"); }
void PayAndroid::OpenMoreGame() { AndroidBridge::Instance().CallFun("openMoreGame"); }

}  // namespace Vorn
