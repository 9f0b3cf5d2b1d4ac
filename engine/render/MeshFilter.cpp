/*
 * Switches a filter between the mesh shared by shape and a private copy made on demand.
 */
#include "engine/render/MeshFilter.h"

#include "engine/render/MeshBuilder.h"

namespace engine {

void MeshFilter::SetShape(MeshShape shape) {
    _shape = shape;
    SharedMesh = MeshBuilder::Shared(shape);
    _instance.reset();
}

std::shared_ptr<Mesh> MeshFilter::GetMesh() {
    // Assigning another mesh to SharedMesh makes this test fail, so that mesh is copied afresh.
    if (_instance && SharedMesh == _instance) return _instance;
    _instance = SharedMesh ? std::make_shared<Mesh>(*SharedMesh) : std::make_shared<Mesh>();
    SharedMesh = _instance;
    return _instance;
}

}  // namespace engine
