// The helpers over renderers, interface graphics, joints and rigid bodies.
#include <algorithm>
#include <limits>

#include "core/ExtensionMethods.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

using engine::Quaternion;
using engine::Vector3;

// Groups the renderers below an object by the material they share, in the order the materials
// first turn up. Two renderers with one material and a third with another give two entries, the
// first holding two renderers. Renderers without a material are left out, and a null object gives
// an empty table.
ExtensionMethods::SharedMaterialTable ExtensionMethods::ResolveSharedMaterials(engine::GameObject* go) {
    SharedMaterialTable table;
    if (!go) return table;
    for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>()) {
        if (!r->SharedMaterial) continue;
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const auto& entry) { return entry.first == r->SharedMaterial; });
        if (it == table.end()) table.push_back({r->SharedMaterial, {r}});
        else it->second.push_back(r);
    }
    return table;
}

// Makes one copy per distinct material, not per renderer, so renderers that shared a material
// before share its copy afterwards. Later changes to a copy leave the original, and objects
// elsewhere that use it, as they were.
std::vector<std::shared_ptr<engine::Material>> ExtensionMethods::InstantiateSharedMaterials(engine::GameObject* go) {
    std::vector<std::shared_ptr<engine::Material>> copies;
    for (auto& [material, renderers] : ResolveSharedMaterials(go)) {
        auto copy = std::make_shared<engine::Material>(*material);
        for (engine::Renderer* r : renderers) r->SharedMaterial = copy;
        copies.push_back(std::move(copy));
    }
    return copies;
}

void ExtensionMethods::DOMakeAllChildrenAppear(engine::Transform* t, float duration, engine::Ease ease,
                                               std::function<void()> OnCompleteCallback) {
    if (!t) return;
    for (engine::Graphic* g : t->gameObject()->GetComponentsInChildren<engine::Graphic>()) {
        // The target alpha has to be read before the next line clears it; a graphic at 0.6 fades
        // from 0 back to 0.6, not to 1.
        const float alpha = g->Color.a;
        g->Color.a = 0;
        engine::Ref<engine::Graphic> ref(g);
        auto fade = engine::Tween::To<float>([ref] { return ref ? ref->Color.a : 0.0f; },
                                             [ref](float a) {
                                                 if (ref) ref->Color.a = a;
                                             },
                                             alpha, duration)
                        .SetEase(ease)
                        .SetTarget(g)
                        .SetLink(g->gameObject());
        // The callback is attached to the fade of each graphic, so three graphics run it three
        // times and a tree without graphics doesn't run it.
        if (OnCompleteCallback) fade.OnComplete(OnCompleteCallback);
    }
}

float ExtensionMethods::GetAxisSize(engine::Transform* t, Axis axis) {
    if (!t) return 0;
    const int i = static_cast<int>(axis);
    // The limits start the wrong way round so that the first renderer sets both. Renderers at 0
    // and 4 with extent 1 give -1 and 5, a size of 6. Without renderers highest stays below lowest
    // and the result is 0.
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();
    for (engine::MeshRenderer* r : t->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        const float position = r->transform()->Position()[i];
        const float extent = r->WorldBounds().extents[i];
        highest = std::max(highest, position + extent);
        lowest = std::min(lowest, position - extent);
    }
    return highest >= lowest ? highest - lowest : 0.0f;
}

// Sets the three linear axes; the joint's angular motions keep their values.
void ExtensionMethods::SetMotion(engine::ConfigurableJoint* joint, engine::ConfigurableJointMotion motion) {
    if (!joint) return;
    joint->xMotion = motion;
    joint->yMotion = motion;
    joint->zMotion = motion;
}

void ExtensionMethods::DoPathLookAt(engine::Rigidbody* rb, int waypointIndex, const std::vector<Vector3>& array,
                                    bool softenedTurn, float turnDelay) {
    if (!rb || !rb->transform() || waypointIndex < 0) return;
    const size_t i = static_cast<size_t>(waypointIndex);
    // The last waypoint has no successor to face, and two equal points give no direction. Of four
    // points, index 2 faces point 3 and index 3 returns here.
    if (i + 1 >= array.size() || array[i + 1] == array[i]) return;
    const Quaternion facing = Quaternion::LookRotation(array[i + 1] - array[i], rb->transform()->Up());
    if (!softenedTurn) {
        rb->MoveRotation(facing);
        return;
    }
    // The turn outlasts this call, so both lambdas check the reference before they touch the body.
    engine::Ref<engine::Rigidbody> ref(rb);
    engine::Tween::To<Quaternion>([ref] { return ref ? ref->Rotation() : Quaternion::Identity(); },
                                  [ref](Quaternion q) {
                                      if (ref) ref->MoveRotation(q);
                                  },
                                  facing, turnDelay)
        .SetTarget(rb);
}
