#pragma once
// A panel that fades its canvas group in and out; its object stays active either way. It may
// show the native ad rectangle while it shows. A panel that is one of the modal screens keeps
// its entry of the modal registry as it shows and hides.
#include <optional>

#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/ModalScreens.h"

class PanelBase : public engine::Behaviour {
public:
    PanelBase() = default;

    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool isShowing = false;
    bool showOriginAds = false;

    virtual void Show();
    virtual void Hide();
    void OnDestroy() override;

protected:
    explicit PanelBase(ModalScreen modal) : _modal(modal) {}

private:
    std::optional<ModalScreen> _modal;
};
