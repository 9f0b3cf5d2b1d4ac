#pragma once
// One world of the travel list: its picture and colour on the world buttons, its content
// template ("Worlds/" + ID) and how many of its parcels can be bought.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/render/RenderCodecs.h"

struct WorldDescription {
    std::shared_ptr<engine::Sprite> Picto;
    engine::Color WorldColor = engine::Color::White();
    std::string ID;
    int LockedParcels = 0;

    // The world's content template, read on first use and kept; none with a warning when the
    // resource is missing.
    const engine::Json* Template() const;
    std::string TemplatePath() const { return "Worlds/" + ID; }

private:
    mutable std::shared_ptr<const engine::Json> _template;
};

template <>
struct engine::FieldCodec<WorldDescription, void> {
    static bool Read(WorldDescription& out, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) {
            ctx.Problem("a world description must be an object");
            return false;
        }
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "Picto") ok &= FieldCodec<std::shared_ptr<Sprite>>::Read(out.Picto, *it, ctx);
            else if (k == "WorldColor") ok &= FieldCodec<Color>::Read(out.WorldColor, *it, ctx);
            else if (k == "ID") ok &= FieldCodec<std::string>::Read(out.ID, *it, ctx);
            else if (k == "LockedParcels") ok &= FieldCodec<int>::Read(out.LockedParcels, *it, ctx);
            else ctx.Problem("unknown field '" + k + "' of WorldDescription");
        }
        return ok;
    }
    static Json Write(const WorldDescription& d) {
        return Json{{"Picto", FieldCodec<std::shared_ptr<Sprite>>::Write(d.Picto)},
                    {"WorldColor", FieldCodec<Color>::Write(d.WorldColor)},
                    {"ID", d.ID},
                    {"LockedParcels", d.LockedParcels}};
    }
};
