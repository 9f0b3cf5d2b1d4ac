#pragma once
// A recolourable shared material: its binding name and the names of its colour properties,
// one per slot.
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/FieldCodec.h"
#include "engine/render/RenderCodecs.h"

struct ColorPickerBinding {
    std::string Name;
    std::shared_ptr<engine::Material> Mat;
    std::vector<std::string> Colors;
};

// Scene form: {"Name": "Ground", "Mat": "Materials/Ground", "Colors": ["_Color"]}.
template <>
struct engine::FieldCodec<ColorPickerBinding, void> {
    static bool Read(ColorPickerBinding& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Problem("a colour binding must be an object");
            return false;
        }
        bool ok = true;
        if (j.contains("Name")) ok &= FieldCodec<std::string>::Read(out.Name, j["Name"], ctx);
        if (j.contains("Mat")) ok &= FieldCodec<std::shared_ptr<Material>>::Read(out.Mat, j["Mat"], ctx);
        if (j.contains("Colors")) ok &= FieldCodec<std::vector<std::string>>::Read(out.Colors, j["Colors"], ctx);
        return ok;
    }
    static Json Write(const ColorPickerBinding& b) {
        return Json{{"Name", b.Name},
                    {"Mat", FieldCodec<std::shared_ptr<Material>>::Write(b.Mat)},
                    {"Colors", b.Colors}};
    }
};
