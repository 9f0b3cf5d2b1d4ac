#pragma once
// One world's tab in the video browser: choosing it shows that world's preview.
#include "core/SubscriberEvent.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class WorldSelectorPictoNew : public engine::Behaviour {
public:
    static inline SubscriberEvent<int> OnSelectPicto;
    // The last tab chosen; -1 before any.
    static inline int CurrentSelectedIndex = -1;

    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::Image> SelectedOutline;
    engine::Ref<engine::Image> LockImage;
    int Index = 0;

    void OnClick();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void ShowOutline(int selected);

    engine::Color _mainColor = engine::Color::White();
    bool _initialized = false;
};
