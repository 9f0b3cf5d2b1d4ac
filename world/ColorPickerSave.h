#pragma once
// One entry of a colour preset: a binding's colour slot and its colour as "#RRGGBBAA".
#include <string>

#include "engine/math/Color.h"
#include "engine/math/ColorUtility.h"

struct ColorPickerSave {
    std::string Name;
    int ColorIndex = 0;
    std::string Color;

    ColorPickerSave() = default;
    ColorPickerSave(std::string name, int colorIndex, const engine::Color& color)
        : Name(std::move(name)), ColorIndex(colorIndex), Color("#" + engine::ColorUtility::ToHtmlStringRGBA(color)) {}

    // False, with `out` as it was, when the text is not a colour.
    bool GetColor(engine::Color& out) const { return engine::ColorUtility::TryParseHtmlString(Color, out); }
};
