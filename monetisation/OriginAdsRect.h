#pragma once
// The native ad rectangle of a popup: an inner square, as large as the rectangle's shorter
// side, over which the SDK lays its "load_msg" ad.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class OriginAdsRect : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTrans;  // its own rectangle, taken when first needed
    engine::Ref<engine::RectTransform> realTrans;  // the square the ad covers (scene data)
    engine::Vector3 realTransOriginPos;

    void Init();
    void ShowAds();
    static void HideAds();

    void Start() override;
    void OnDisable() override;

private:
    // Whether "load_msg" was opened and not closed since; a rectangle disabled while no ad
    // is up asks nothing of the SDK (scene unloads disable every popup).
    static inline bool _adOpen = false;
};
