#pragma once
// The game's pointer button: a click is the release, over the button, of a press that began on
// it (the event system's click, the one rule of every button). It recolours
// its background, label and listed images with its clickable state, and a click that someone
// listens to is followed by a save.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "core/SubscriberEvent.h"

namespace engine {
class EventTrigger;
}  // namespace engine

class CustomButton : public engine::Behaviour {
public:
    using ButtonclickedDelegate = std::function<void()>;

    // Scene data.
    bool RefreshColors = true;
    engine::Ref<engine::Text> LabelText;
    std::vector<engine::Ref<engine::Image>> imagesToDeActivate;  // take the label's colour
    engine::Ref<engine::Image> ButtonImage;                      // also what the click feedback shakes
    SubscriberEvent<> OnButtonClicked;
    engine::Color ActiveColor = engine::Color::White();
    engine::Color UnactiveColor = engine::Color::White();
    engine::Color ButtonTextActiveColor = engine::Color::Black();
    engine::Color ButtonTextInactiveColor = engine::Color::Black();
    engine::Color ActiveBevelColor = engine::Color::Gray();
    engine::Color UnactiveBevelColor = engine::Color::Gray();

    void Init(const std::string& label);

    bool IsClickable() const { return _isClickable; }
    // Redraws only when the value changes.
    void SetIsClickable(bool clickable);

    virtual void Refresh();
    // The click.
    virtual void OnClick();
    // The pointer press.
    virtual void OnButtonDown() {}
    // Takes the background and the pointer trigger; derived buttons run it from their own.
    void Awake() override;

    engine::Image* BackgroundImage() const { return _buttonBackgroundImage.Get(); }
    engine::EventTrigger* Trigger() const { return _trigger.Get(); }

private:
    engine::Ref<engine::Image> _buttonBackgroundImage;
    engine::Ref<engine::EventTrigger> _trigger;
    bool _isClickable = true;
};
