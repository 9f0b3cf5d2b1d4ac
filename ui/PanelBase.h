#pragma once
// A panel that fades its canvas group in and out; its object stays active either way. It may
// show the native ad rectangle while it shows.
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"

class PanelBase : public engine::Behaviour {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isShowing = false;
    bool showOriginAds = false;

    virtual void Show();
    virtual void Hide();
};
