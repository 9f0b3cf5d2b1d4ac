/*
 * Pauses the banner when enabled and resumes it when disabled, each under its own flag and only if
 * an AdsManager exists.
 */
#include "monetisation/BannerRefresher.h"

#include "monetisation/AdsManager.h"

void BannerRefresher::OnEnable() {
    if (AdsManager* ads = AdsManager::Instance(); ads && RefreshOnEnable) ads->PauseBanner();
}

void BannerRefresher::OnDisable() {
    if (AdsManager* ads = AdsManager::Instance(); ads && RefreshOnDisable) ads->ResumeBanner();
}
