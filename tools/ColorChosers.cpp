/*
 * Links two kinds of button to the colour console. Awake adds the click listener, and Init stores
 * which slot or binding the button stands for, writes its label and asks the console for its
 * colour. A click hands the stored index or name back to the console. Without a console the label
 * is still set, but the colour stays as it is and clicks do nothing.
 */
#include "tools/ColorChosers.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "world/ColorPickerBinding.h"
#include "world/ColorPickerScript.h"

void ColorIndexChoser::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->OnClick.AddListener([this] { OnClick(); });
}

void ColorIndexChoser::Init(const std::string& binding, int index) {
    _bindingName = binding;
    _index = index;
    if (auto* label = Text.Get()) label->SetText(std::to_string(index));
    if (auto* console = ColorPickerScript::Instance()) RefreshColor(console->GetColorByName(binding, index));
}

void ColorIndexChoser::RefreshColor(const engine::Color& color) {
    if (auto* bg = BG.Get()) bg->Color = color;
}

void ColorIndexChoser::OnClick() {
    if (auto* console = ColorPickerScript::Instance()) console->SetCurrentColorIndex(_index);
}

void BindingChoser::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->OnClick.AddListener([this] { OnClick(); });
}

void BindingChoser::Init(const ColorPickerBinding& binding) {
    _binding = binding.Name;
    if (auto* label = Text.Get()) label->SetText(binding.Name);
    // Slot 0 stands for the whole binding, since the button has room for one colour.
    if (auto* console = ColorPickerScript::Instance()) RefreshColor(console->GetColorByName(binding.Name, 0));
}

void BindingChoser::RefreshColor(const engine::Color& color) {
    if (auto* bg = BG.Get()) bg->Color = color;
}

void BindingChoser::OnClick() {
    if (auto* console = ColorPickerScript::Instance()) console->SetCurrentColorBinding(_binding);
}
