/*
 * Builds a graphic's triangles: its own quad first, then the changes of the mesh effects on its
 * object.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

// `StateTint` is not mixed in here; the vertices carry `Color` alone.
void Graphic::PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const {
    mesh.AddQuad(rect.Min(), rect.Max(), {0, 0}, {1, 1}, Color32(Color));
}

void Graphic::BuildMesh(UiMesh& mesh) const {
    mesh.Clear();
    PopulateMesh(mesh, rectTransform()->GetRect());
    // Each effect works on the mesh the previous one left, so their order matters.
    for (UiBehaviour* b : UiBehaviour::On(gameObject()))
        if (b->Role() == UiRole::MeshEffect && !b->IsDestroying()) static_cast<const BaseMeshEffect*>(b)->ModifyMesh(mesh);
}

}  // namespace engine
