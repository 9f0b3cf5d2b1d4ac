#pragma once
// The HUD's map button: opens the map and stops the farmer until it closes. Its red dot shows
// until the previews of the next worlds were seen.
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

class MapButton : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> redPoint;

    void OnClick_OpenMap();

    void Awake() override;
    void OnEnable() override;
};
