#pragma once
// A recolourable shared material: its binding name and the names of its colour properties,
// one per slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/RecordCodec.h"
#include "engine/render/RenderCodecs.h"

struct ColorPickerBinding {
    std::string Name;
    std::shared_ptr<engine::Material> Mat;
    std::vector<std::string> Colors;
};

// Scene form: {"Name": "Ground", "Mat": "Materials/Ground", "Colors": ["_Color"]}.
template <>
struct engine::FieldCodec<ColorPickerBinding, void> : engine::RecordFieldCodec<ColorPickerBinding> {
    static const auto& Form() {
        using B = ColorPickerBinding;
        static const RecordCodec form("ColorPickerBinding", "a colour binding", RecordField{"Name", &B::Name},
                                      RecordField{"Mat", &B::Mat}, RecordField{"Colors", &B::Colors});
        return form;
    }
};
