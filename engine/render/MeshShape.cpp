#include "engine/render/MeshShape.h"

#include "engine/json/MathJson.h"

namespace engine {

NLOHMANN_JSON_SERIALIZE_ENUM(MeshShapeKind, {{MeshShapeKind::None, "None"},
                                             {MeshShapeKind::Box, "Box"},
                                             {MeshShapeKind::Plane, "Plane"},
                                             {MeshShapeKind::Cylinder, "Cylinder"},
                                             {MeshShapeKind::Cone, "Cone"},
                                             {MeshShapeKind::Sphere, "Sphere"},
                                             {MeshShapeKind::Capsule, "Capsule"}})

bool MeshShape::operator==(const MeshShape& o) const {
    return Kind == o.Kind && Size == o.Size && Radius == o.Radius && Height == o.Height && Segments == o.Segments &&
           Rings == o.Rings && VertexColor == o.VertexColor && Center == o.Center;
}

void to_json(Json& j, const MeshShape& s) {
    j = Json::object();
    j["Kind"] = s.Kind;
    j["Size"] = s.Size;
    j["Radius"] = s.Radius;
    j["Height"] = s.Height;
    j["Segments"] = s.Segments;
    j["Rings"] = s.Rings;
    j["VertexColor"] = s.VertexColor;
    j["Center"] = s.Center;
}

void from_json(const Json& j, MeshShape& s) {
    if (!j.is_object())
        throw nlohmann::detail::type_error::create(302, std::string("expected a shape object, got ") + j.type_name(), &j);
    MeshShape out;
    if (j.contains("Kind")) {
        const Json& k = j["Kind"];
        out.Kind = k.get<MeshShapeKind>();
        // The enum reader maps unknown names to the first entry; say so rather than draw nothing.
        if (out.Kind == MeshShapeKind::None && !(k.is_string() && k.get<std::string>() == "None"))
            throw nlohmann::detail::type_error::create(302, "unknown shape kind " + k.dump(), &j);
    }
    JsonRead(j, "Size", out.Size);
    JsonRead(j, "Radius", out.Radius);
    JsonRead(j, "Height", out.Height);
    JsonRead(j, "Segments", out.Segments);
    JsonRead(j, "Rings", out.Rings);
    JsonRead(j, "VertexColor", out.VertexColor);
    JsonRead(j, "Center", out.Center);
    s = out;
}

}  // namespace engine
