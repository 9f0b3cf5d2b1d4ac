#pragma once
// The scene's colour-preset manager: a world's palette is applied to a few shared materials
// when the world loads, so every object drawn with them is recoloured at once.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "world/ColorPickerBinding.h"

class ColorPickerScript : public engine::Behaviour {
public:
    std::vector<ColorPickerBinding> Bindings;

    static ColorPickerScript* Instance() { return _instance; }

    // A preset: a JSON array of {"Name", "ColorIndex", "Color"}, applied in order.
    void Apply(std::string_view presetText);
    // White for an unknown binding or a slot out of range.
    engine::Color GetColorByName(std::string_view bindingName, int colorIndex) const;
    void SetColorByName(std::string_view bindingName, int colorIndex, const engine::Color& color);
    // The first binding of that name, or none.
    const ColorPickerBinding* GetBindingByName(std::string_view name) const;
    int GetBindingIndexByName(std::string_view name) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static inline ColorPickerScript* _instance = nullptr;
};
