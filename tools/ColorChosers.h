#pragma once
// The buttons of the colour console: one per binding down the left bar and one per colour
// slot of the binding being edited. The console makes them and calls Init.
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

struct ColorPickerBinding;

class ColorIndexChoser : public engine::Behaviour {
public:
    engine::Ref<engine::Image> BG;
    engine::Ref<engine::Text> Text;

    int Index() const { return _index; }
    const std::string& BindingName() const { return _bindingName; }
    // The label shows the slot; the background the slot's colour (white when there is none).
    void Init(const std::string& binding, int index);
    void RefreshColor(const engine::Color& color);
    void OnClick();
    void Reset() {}

    void Awake() override;

private:
    int _index = 0;
    std::string _bindingName;
};

class BindingChoser : public engine::Behaviour {
public:
    engine::Ref<engine::Image> BG;
    engine::Ref<engine::Text> Text;

    const std::string& BindingName() const { return _binding; }
    // The label shows the binding's name; the background its colour of slot 0.
    void Init(const ColorPickerBinding& binding);
    void RefreshColor(const engine::Color& color);
    void OnClick();

    void Awake() override;

private:
    // The binding it stands for, by name: the console's list may be rebuilt under it.
    std::string _binding;
};
