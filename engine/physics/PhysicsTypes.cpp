#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

void RegisterPhysicsTypes() {
    RegisterSceneTypes();  // the bases
    Reflect<Collider>("Engine.Collider").Base<Behaviour>().Field("IsTrigger", &Collider::IsTrigger);
    Reflect<SphereCollider>("Engine.SphereCollider")
        .Base<Collider>()
        .Field("Center", &SphereCollider::Center)
        .Field("Radius", &SphereCollider::Radius);
    Reflect<BoxCollider>("Engine.BoxCollider")
        .Base<Collider>()
        .Field("Center", &BoxCollider::Center)
        .Field("Size", &BoxCollider::Size);
    Reflect<CapsuleCollider>("Engine.CapsuleCollider")
        .Base<Collider>()
        .Field("Center", &CapsuleCollider::Center)
        .Field("Radius", &CapsuleCollider::Radius)
        .Field("Height", &CapsuleCollider::Height)
        .Field("Direction", &CapsuleCollider::Direction);
    Reflect<MeshCollider>("Engine.MeshCollider").Base<Collider>().Field("Boxes", &MeshCollider::Boxes);
    Reflect<Rigidbody>("Engine.Rigidbody")
        .Base<Behaviour>()
        .Field("Velocity", &Rigidbody::Velocity)
        .Field("AngularVelocity", &Rigidbody::AngularVelocity)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("Constraints", &Rigidbody::Constraints);
}

}  // namespace engine
