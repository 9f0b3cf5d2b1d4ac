#pragma once
// The small video icon of a rewarded-video button: shown while the SDK's icon switch says so,
// and updated when the switch arrives later.
#include "engine/scene/Component.h"

class RefreshADIcon : public engine::Behaviour {
public:
    void Refresh();

    void Start() override;
    void OnDestroy() override;

private:
    int _subscription = 0;
};
