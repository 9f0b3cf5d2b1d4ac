#pragma once
// A procedural mesh as scene data names it: a shape, its measures and one vertex colour.
// Templates describe their visuals this way, e.g.
//   {"Kind": "Cylinder", "Radius": 0.4, "Height": 2, "Segments": 12, "VertexColor": "#8B5A2BFF"}
#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class MeshShapeKind { None, Box, Plane, Cylinder, Cone, Sphere, Capsule };

struct MeshShape {
    MeshShapeKind Kind = MeshShapeKind::None;
    Vector3 Size = Vector3::One();  // box; a plane uses x (width) and z (depth)
    float Radius = 0.5f;            // cylinder, cone, sphere, capsule
    float Height = 1.0f;            // cylinder, cone, capsule (whole length, caps included)
    int Segments = 16;              // around the axis; a plane's subdivisions per side
    int Rings = 8;                  // sphere and capsule, pole to pole
    Color VertexColor = Color::White();
    Vector3 Center = Vector3::Zero();

    bool operator==(const MeshShape& o) const;
    bool operator!=(const MeshShape& o) const { return !(*this == o); }
};

void to_json(Json& j, const MeshShape& s);
void from_json(const Json& j, MeshShape& s);

}  // namespace engine
