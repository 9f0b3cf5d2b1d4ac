/*
 * Sets its object's active state from the static icon flag, at Start and again on each switch
 * event.
 */
#include "monetisation/RefreshADIcon.h"

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "monetisation/VornAdsManager.h"

void RefreshADIcon::Start() {
    Refresh();
    _subscription = VornAdsManager::OnGetADIconSwitch.Subscribe([this] { Refresh(); }, this);
}

// The subscribed lambda holds a raw this, so it must not outlive the component.
void RefreshADIcon::OnDestroy() { VornAdsManager::OnGetADIconSwitch.Unsubscribe(_subscription); }

void RefreshADIcon::Refresh() {
    gameObject()->SetActive(VornAdsManager::showADIcon);
    engine::Log::Info(std::string("Refresh") + (VornAdsManager::showADIcon ? "True" : "False"));
}
