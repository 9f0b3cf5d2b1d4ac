#pragma once
// The loading panel over a world change: it shows when a travel begins and hides once the
// next world is loaded.
#include "ui/PanelBase.h"

class LoadingView : public PanelBase {
public:
    void Awake() override;
    void Start() override;
};
