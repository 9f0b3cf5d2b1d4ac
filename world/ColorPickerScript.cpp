#include "world/ColorPickerScript.h"

#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "world/ColorPickerSave.h"

void ColorPickerScript::Awake() { _instance = this; }

void ColorPickerScript::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ColorPickerScript::Apply(std::string_view presetText) {
    // A hostile preset nested thousands deep must not take the world down: the parser recurses.
    if (!engine::JsonDepthWithin(presetText)) {
        engine::Log::Warning("Failed parsing json : the preset nests too deeply");
        return;
    }
    engine::Json doc;
    try {
        doc = engine::Json::parse(presetText);
    } catch (const std::exception& ex) {
        engine::Log::Warningf("Failed parsing json : {}", ex.what());
        return;
    }
    if (!doc.is_array()) {
        engine::Log::Warning("Failed parsing json : a colour preset must be a list");
        return;
    }
    for (const engine::Json& e : doc) {
        ColorPickerSave entry;
        engine::JsonRead(e, "Name", entry.Name, "ColorPreset");
        engine::JsonRead(e, "ColorIndex", entry.ColorIndex, "ColorPreset");
        engine::JsonRead(e, "Color", entry.Color, "ColorPreset");
        engine::Color color;
        // An unreadable colour leaves the slot as it is.
        if (!entry.GetColor(color)) {
            engine::Log::Warningf("ColorPreset: '{}' is not a colour ({} slot {})", entry.Color, entry.Name,
                                  entry.ColorIndex);
            continue;
        }
        SetColorByName(entry.Name, entry.ColorIndex, color);
    }
}

const ColorPickerBinding* ColorPickerScript::GetBindingByName(std::string_view name) const {
    for (const auto& b : Bindings)
        if (b.Name == name) return &b;
    return nullptr;
}

int ColorPickerScript::GetBindingIndexByName(std::string_view name) const {
    for (size_t i = 0; i < Bindings.size(); ++i)
        if (Bindings[i].Name == name) return static_cast<int>(i);
    return -1;
}

engine::Color ColorPickerScript::GetColorByName(std::string_view bindingName, int colorIndex) const {
    const ColorPickerBinding* b = GetBindingByName(bindingName);
    if (!b || !b->Mat || colorIndex < 0 || colorIndex >= static_cast<int>(b->Colors.size()))
        return engine::Color::White();
    return b->Mat->GetColor(b->Colors[static_cast<size_t>(colorIndex)]);
}

void ColorPickerScript::SetColorByName(std::string_view bindingName, int colorIndex, const engine::Color& color) {
    const ColorPickerBinding* b = GetBindingByName(bindingName);
    if (!b || !b->Mat || colorIndex < 0 || colorIndex >= static_cast<int>(b->Colors.size())) return;
    b->Mat->SetColor(b->Colors[static_cast<size_t>(colorIndex)], color);
}
