#pragma once
// The video button of the older ad layer: a press shows a loader counting down while it waits
// for a video; when the wait runs out without one, it returns to its play image.
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/SubscriberEvent.h"

namespace engine {
class EventTrigger;
}  // namespace engine

class RVLoadingButton : public engine::Behaviour {
public:
    SubscriberEvent<bool> OnButtonClicked;  // watched; after the wait or the video
    SubscriberEvent<> OnButtonClickedInstant;

    // Scene data.
    engine::Ref<engine::Image> ButtonImage;
    engine::Ref<engine::GameObject> PlayImage;
    engine::Ref<engine::GameObject> RVLoader;
    engine::Ref<engine::Text> RVLoaderText;
    engine::Ref<engine::Text> LabelText;
    float Duration = 5;
    std::string Placement = "Rewarded";

    void OnClick();
    void StartTimer();
    void StopTimer();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool AdRequested() const { return _adRequested; }
    bool Triggered() const { return _triggered; }
    bool Watched() const { return _watched; }

private:
    float _remaining = 0;
    bool _adRequested = false;
    bool _triggered = false;
    bool _watched = false;
    engine::Ref<engine::EventTrigger> _trigger;
};
