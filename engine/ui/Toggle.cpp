/*
 * Keeps a switch's on/off state and lets a group turn off the other members when one turns on.
 * Register compares Group with _registeredIn on enabling, on each set and on each late update, so
 * a changed Group is picked up without a setter. The group then writes the others' _isOn directly,
 * past SetIsOn and its refusal to leave none on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

bool Toggle::Register() {
    ToggleGroup* g = Group.Get();
    if (g == _registeredIn.Get()) return false;
    if (ToggleGroup* old = _registeredIn.Get()) old->Remove(this);
    _registeredIn = Ref<ToggleGroup>(g);
    if (!g || !isActiveAndEnabled()) return false;
    g->Add(this);
    return true;
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Register records the group even while the toggle is disabled and not added; forgetting it
    // here lets the next line really join.
    _registeredIn.Reset();
    if (Register() && _isOn) Group->NotifyToggleOn(this, false);
}

void Toggle::OnDisable() {
    Selectable::OnDisable();
    if (ToggleGroup* g = _registeredIn.Get()) g->Remove(this);
    _registeredIn.Reset();
}

void Toggle::SetIsOn(bool on, bool notify) {
    if (Register() && _isOn) Group->NotifyToggleOn(this, false);
    if (_isOn == on) return;
    ToggleGroup* g = Group.Get();
    // In a group that forbids none on, the toggle that is on stays on.
    if (!on && g && isActiveAndEnabled() && !g->AllowSwitchOff) {
        bool other = false;
        for (Toggle* t : g->Toggles())
            if (t != this && t->_isOn) other = true;
        if (!other) return;
    }
    _isOn = on;
    // With A on and B set on, A goes off and its listeners hear false before B's hear true.
    if (on && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
    if (engine::Graphic* mark = Graphic.Get()) mark->SetEnabled(on);
    if (notify) OnValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    if (Register() && _isOn) Group->NotifyToggleOn(this, false);
    if (engine::Graphic* mark = Graphic.Get(); mark && mark->enabled() != _isOn) mark->SetEnabled(_isOn);
}

// Returns a copy, so listeners that make toggles join or leave don't disturb a caller's loop.
std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    auto all = Toggles();
    return std::any_of(all.begin(), all.end(), [](const Toggle* t) { return t->IsOn(); });
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allow = AllowSwitchOff;
    // Lifted for the loop, since SetIsOn would otherwise refuse to turn off the last toggle that
    // is on.
    AllowSwitchOff = true;
    for (Toggle* t : Toggles()) t->SetIsOn(false, notify);
    AllowSwitchOff = allow;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : Toggles()) {
        if (t == toggle || !t->_isOn) continue;
        t->_isOn = false;
        if (engine::Graphic* mark = t->Graphic.Get()) mark->SetEnabled(false);
        if (notify) t->OnValueChanged.Invoke(false);
    }
}

void ToggleGroup::Add(Toggle* t) {
    for (const auto& r : _toggles)
        if (r.Get() == t) return;
    _toggles.emplace_back(t);
}

void ToggleGroup::Remove(Toggle* t) {
    // Entries whose toggle no longer resolves are dropped along the way.
    std::erase_if(_toggles, [t](const Ref<Toggle>& r) { return !r.Get() || r.Get() == t; });
}

}  // namespace engine
