#pragma once
// One world of the travel list: its picture and colour on the world buttons, its content
// template ("Worlds/" + ID) and how many of its parcels can be bought.
#include <memory>
#include <string>

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/reflect/RecordCodec.h"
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
struct engine::FieldCodec<WorldDescription, void> : engine::RecordFieldCodec<WorldDescription> {
    static const auto& Form() {
        using D = WorldDescription;
        static const RecordCodec form("WorldDescription", "a world description", RecordField{"Picto", &D::Picto},
                                      RecordField{"WorldColor", &D::WorldColor}, RecordField{"ID", &D::ID},
                                      RecordField{"LockedParcels", &D::LockedParcels});
        return form;
    }
};
