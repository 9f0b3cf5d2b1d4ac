#pragma once
// Procedural low-poly meshes with one vertex colour, centred on `center`; round shapes stand
// along the Y axis. Shared() hands out one mesh per distinct shape, so a thousand identical
// fence posts share their vertex data.
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"

namespace engine {

class MeshBuilder {
public:
    static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::White(),
                                     const Vector3& center = Vector3::Zero());
    // Faces up (+Y); `segments` subdivisions per side.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segments = 1, const Color& color = Color::White(),
                                       const Vector3& center = Vector3::Zero());
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16,
                                          const Color& color = Color::White(), const Vector3& center = Vector3::Zero());
    // Base at the bottom, tip at the top.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16, const Color& color = Color::White(),
                                      const Vector3& center = Vector3::Zero());
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 8,
                                        const Color& color = Color::White(), const Vector3& center = Vector3::Zero());
    // `height` is the whole length, both caps included (at least 2 × radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16, int rings = 8,
                                         const Color& color = Color::White(), const Vector3& center = Vector3::Zero());

    // A new mesh for the shape; none for MeshShapeKind::None.
    static std::shared_ptr<Mesh> Build(const MeshShape& shape);
    // One shared mesh per distinct shape (do not modify it; copy it first).
    static std::shared_ptr<Mesh> Shared(const MeshShape& shape);
    static void ClearSharedCache();
};

}  // namespace engine
