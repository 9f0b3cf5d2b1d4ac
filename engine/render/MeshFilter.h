#pragma once
// Holds the mesh its object's MeshRenderer draws: set in code, or built from a procedural
// shape named in scene data.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshShape.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> SharedMesh;

    MeshShape Shape() const { return _shape; }
    // Builds the shape's shared mesh (one per distinct shape) into SharedMesh.
    void SetShape(MeshShape shape);
    // This object's own copy of the mesh, made on first call, for changing its data
    // (painting vertex colours) without touching other objects.
    std::shared_ptr<Mesh> GetMesh();

private:
    MeshShape _shape;
    std::shared_ptr<Mesh> _instance;
};

}  // namespace engine
