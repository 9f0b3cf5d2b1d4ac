/*
 * Wraps a model in two new parents, base and pivot, so that CropMover can turn the pivot while the
 * base and its trigger stay upright. Each call builds a new rig, so Init is meant to run once for
 * a model.
 */
#include "actors/StuffMover.h"

#include "actors/CropMover.h"
#include "engine/log/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/GameObject.h"
#include "world/WorldLayers.h"

engine::Transform* StuffMover::Init() {
    engine::GameObject* model = gameObject();
    auto* capsule = model->GetComponent<engine::CapsuleCollider>();
    if (!capsule) {
        engine::Log::Warningf("'{}' sways only with a capsule collider", model->Name());
        return nullptr;
    }
    engine::Transform* o = transform();
    engine::GameObject* base = engine::GameObject::Create(model->Name() + "_root", o->parent());
    engine::GameObject* pivot = engine::GameObject::Create(model->Name() + "_rotated_root", base->transform());
    engine::Vector3 at = o->Position();
    // The base stands at height 0; the model keeps its own height because it is reparented with
    // its world pose.
    at.y = 0;
    base->transform()->SetPosition(at);
    pivot->transform()->SetLocalPosition(engine::Vector3::Zero());
    o->SetParent(pivot->transform(), true);

    base->SetLayer(WorldLayers::CropMove);
    auto* mover = base->AddComponent<CropMover>();
    mover->VisualRoot = pivot->transform();
    mover->mult = mult;

    const engine::Vector3 scale = o->LocalScale();
    auto* trigger = base->AddComponent<engine::CapsuleCollider>();
    trigger->IsTrigger = true;
    trigger->Direction = capsule->Direction;
    // The base does not carry the model's scale, so it is multiplied in: radius 0.5 at scale 2
    // becomes 1.
    trigger->Radius = capsule->Radius * scale.x;
    trigger->Height = capsule->Height * scale.x;
    trigger->Center = engine::Vector3(capsule->Center.x * scale.x, capsule->Center.y * scale.y, capsule->Center.z * scale.z);
    capsule->SetEnabled(false);
    return base->transform();
}
