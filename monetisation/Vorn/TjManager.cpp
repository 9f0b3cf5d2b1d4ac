/*
 * Passes the three event forms on to a single TjAndroid, which init makes at the first need.
 */
#include "monetisation/Vorn/TjManager.h"

#include "monetisation/Vorn/TjAndroid.h"

namespace Vorn {

void TjManager::init() {
    // Every event runs init again, so the interface made first has to stay.
    if (mInterface) return;
    mInterface = std::make_unique<TjAndroid>();
    mInterface->init();
}

void TjManager::TJCustomEvent(const std::string& eventId) {
    init();
    mInterface->TJCustomEvent(eventId);
}

void TjManager::TJCustomEvent(const std::string& eventId, const std::string& label) {
    init();
    mInterface->TJCustomEvent(eventId, label);
}

void TjManager::TJCustomEvent(const std::string& eventId, const TjAttributes& attributes) {
    init();
    mInterface->TJCustomEvent(eventId, attributes);
}

}  // namespace Vorn
