/*
 * Builds shadows and outlines by appending shifted, tinted copies of a graphic's triangles, then
 * moving the copies' indices to the front so that the original paints over them. The original
 * counts are taken before the first copy, because each copy reads the head of the growing arrays.
 */
#include "engine/ui/MeshEffects.h"

#include <algorithm>

namespace engine {

void Shadow::AddCopy(UiMesh& mesh, size_t vertexCount, size_t indexCount, float x, float y) const {
    // Copied indices must point at the copied vertices: with 4 originals, index 2 becomes 6 in the
    // first copy and 10 in the second.
    auto base = static_cast<std::uint32_t>(mesh.Vertices.size());
    Color32 c(EffectColor);
    for (size_t i = 0; i < vertexCount; ++i) {
        UiVertex v = mesh.Vertices[i];
        v.Position.x += x;
        v.Position.y += y;
        std::uint8_t a = c.a;
        // Adding 127 rounds to the nearest: alphas 128 and 129 give 65, where plain division would
        // give 64.
        if (UseGraphicAlpha) a = static_cast<std::uint8_t>((c.a * v.Col.a + 127) / 255);
        v.Col = Color32(c.r, c.g, c.b, a);
        mesh.Vertices.push_back(v);
    }
    for (size_t i = 0; i < indexCount; ++i) mesh.Indices.push_back(mesh.Indices[i] + base);
}

void Shadow::PutCopiesFirst(UiMesh& mesh, size_t vertexCount, size_t indexCount) {
    // Triangles are drawn in index order: rotate the copies' indices in front.
    std::rotate(mesh.Indices.begin(), mesh.Indices.begin() + static_cast<std::ptrdiff_t>(indexCount),
                mesh.Indices.end());
}

void Shadow::ModifyMesh(UiMesh& mesh) const {
    if (!isActiveAndEnabled() || mesh.Empty()) return;
    size_t nv = mesh.Vertices.size(), ni = mesh.Indices.size();
    AddCopy(mesh, nv, ni, EffectDistance.x, EffectDistance.y);
    PutCopiesFirst(mesh, nv, ni);
}

void Outline::ModifyMesh(UiMesh& mesh) const {
    if (!isActiveAndEnabled() || mesh.Empty()) return;
    size_t nv = mesh.Vertices.size(), ni = mesh.Indices.size();
    float x = EffectDistance.x, y = EffectDistance.y;
    AddCopy(mesh, nv, ni, x, y);
    AddCopy(mesh, nv, ni, x, -y);
    AddCopy(mesh, nv, ni, -x, y);
    AddCopy(mesh, nv, ni, -x, -y);
    PutCopiesFirst(mesh, nv, ni);
}

}  // namespace engine
