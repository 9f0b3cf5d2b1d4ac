/*
 * Makes one PayAndroid at the first need and passes the store calls to it; each runs init first,
 * so mInterface is set before use.
 */
#include "monetisation/Vorn/PayManager.h"

#include "monetisation/Vorn/PayAndroid.h"

namespace Vorn {

void PayManager::init() {
    if (mInterface) return;
    mInterface = std::make_unique<PayAndroid>();
    mInterface->init();
}

bool PayManager::IsSupportExit() {
    init();
    return mInterface->IsSupportExit();
}

void PayManager::OpenExitGame() {
    init();
    mInterface->OpenExitGame();
}

void PayManager::OpenMoreGame() {
    init();
    mInterface->OpenMoreGame();
}

}  // namespace Vorn
