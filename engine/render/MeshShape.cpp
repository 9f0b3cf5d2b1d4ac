/*
 * Converts procedural shapes to and from JSON and compares them. Kinds travel as names through one
 * table, which both directions use. Reading gathers pointers to the known keys, fills a fresh
 * shape and hands it over only when everything has been read.
 */
#include "engine/render/MeshShape.h"

#include "engine/json/MathJson.h"

namespace engine {

// None must stay first: unknown names read as the first entry, and from_json detects them by that
// value.
NLOHMANN_JSON_SERIALIZE_ENUM(MeshShapeKind, {{MeshShapeKind::None, "None"},
                                             {MeshShapeKind::Box, "Box"},
                                             {MeshShapeKind::Plane, "Plane"},
                                             {MeshShapeKind::Cylinder, "Cylinder"},
                                             {MeshShapeKind::Cone, "Cone"},
                                             {MeshShapeKind::Sphere, "Sphere"},
                                             {MeshShapeKind::Capsule, "Capsule"}})

bool MeshShape::operator==(const MeshShape& o) const {
    // Floats compare by value, so a Radius of 0 equals one of -0, although the mesh cache keys
    // them apart.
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
    // One pass over the object finds every key; a lookup for each would search it eight times.
    const Json *kind = nullptr, *size = nullptr, *radius = nullptr, *height = nullptr, *segments = nullptr,
               *rings = nullptr, *color = nullptr, *center = nullptr;
    // Keys must match exactly in case; others are passed over without an error.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json* value = &*it;
        if (key == "Kind") kind = value;
        else if (key == "Size") size = value;
        else if (key == "Radius") radius = value;
        else if (key == "Height") height = value;
        else if (key == "Segments") segments = value;
        else if (key == "Rings") rings = value;
        else if (key == "VertexColor") color = value;
        else if (key == "Center") center = value;
    }
    // Starts from the struct's defaults, not from what s held, and an exception on the way leaves
    // s unchanged.
    MeshShape out;
    // A missing Kind stays None without complaint, while "Cube" also reads as None but throws, as
    // its text is not "None".
    if (kind) {
        out.Kind = kind->get<MeshShapeKind>();
        // The enum reader maps unknown names to the first entry; say so rather than draw nothing.
        if (out.Kind == MeshShapeKind::None && !(kind->is_string() && kind->get_ref<const std::string&>() == "None"))
            throw nlohmann::detail::type_error::create(302, "unknown shape kind " + kind->dump(), &j);
    }
    JsonReadFound(size, "Size", out.Size);
    JsonReadFound(radius, "Radius", out.Radius);
    JsonReadFound(height, "Height", out.Height);
    JsonReadFound(segments, "Segments", out.Segments);
    JsonReadFound(rings, "Rings", out.Rings);
    JsonReadFound(color, "VertexColor", out.VertexColor);
    JsonReadFound(center, "Center", out.Center);
    s = out;
}

}  // namespace engine
