#pragma once
// A switch: each click flips IsOn (in a group, a click turns it on and the others off) and
// the check mark shows while it is on.
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // The check mark, shown while on.
    Ref<engine::Graphic> Graphic;
    Ref<ToggleGroup> Group;
    UiEvent<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Sets the value; listeners hear of a change unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    void SetIsOnSilently(bool on) { SetIsOn(on, false); }

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    friend class ToggleGroup;
    bool _isOn = true;
    Ref<ToggleGroup> _registeredIn;
    // Joins the group named by Group (it may have been set since); true when it just did.
    bool Register();
};

class ToggleGroup : public UiBehaviour {
public:
    // Whether clicking the toggle that is on turns it off (leaving none on).
    bool AllowSwitchOff = false;

    // The enabled toggles that belong to the group.
    std::vector<Toggle*> Toggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff(bool notify = true);
    // Called by a toggle that turned on: the others turn off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    void Add(Toggle* t);
    void Remove(Toggle* t);

private:
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
