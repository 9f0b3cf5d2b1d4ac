/*
 * Keeps the frame's draw counts for whichever back end is in use: starting a frame zeroes them,
 * and a draw adds to them before it is handed to the back end's own method. Draws without geometry
 * are dropped uncounted.
 */
#include "engine/render/RenderDevice.h"

#include "engine/render/Mesh.h"

namespace engine {

void RenderDevice::BeginFrame(int width, int height) {
    _drawCalls = 0;
    _triangles = 0;
    DoBeginFrame(width, height);
}

void RenderDevice::DrawMesh(const Mesh& mesh, const Matrix4x4& model, const DrawState& state) {
    if (mesh.Triangles().empty()) return;
    ++_drawCalls;
    _triangles += mesh.TriangleCount();
    DoDrawMesh(mesh, model, state);
}

void RenderDevice::DrawVertices(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices,
                                const Matrix4x4& model, const DrawState& state) {
    if (indices.empty() || vertices.empty()) return;
    ++_drawCalls;
    // Three indices make a triangle, so 12 indices add 4.
    _triangles += static_cast<int>(indices.size() / 3);
    DoDrawVertices(vertices, indices, model, state);
}

}  // namespace engine
