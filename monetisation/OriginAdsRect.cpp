/*
 * Fits an inner square to the component's own rectangle and hands it to the ad manager under one
 * fixed ad name. Init runs at Start or on an earlier ShowAds, and the open flag is static, so all
 * instances share one ad state.
 */
#include "monetisation/OriginAdsRect.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "monetisation/Vorn/ADManager.h"

void OriginAdsRect::Start() {
    if (!rectTrans) Init();
}

void OriginAdsRect::Init() {
    rectTrans = engine::RectTransform::Of(gameObject());
    if (!rectTrans) {
        engine::Log::Warningf("OriginAdsRect on '{}' has no interface rectangle", gameObject()->Name());
        return;
    }
    const engine::Rect own = rectTrans->GetRect();
    // A rectangle of 300.4 by 250.6 gives a side of 251.
    const float side = static_cast<float>(engine::Mathf::RoundToInt(std::min(own.width, own.height)));
    if (!realTrans) return;
    realTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, side);
    realTrans->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, side);
}

void OriginAdsRect::ShowAds() {
    if (!rectTrans) Init();
    if (!realTrans) return;
    Vorn::ADManager::Instance()->OpenYsAd(realTrans.Get(), "load_msg");
    _adOpen = true;
}

void OriginAdsRect::HideAds() {
    Vorn::ADManager::Instance()->CloseAd("load_msg");
    _adOpen = false;
}

void OriginAdsRect::OnDisable() {
    if (_adOpen) HideAds();
}
