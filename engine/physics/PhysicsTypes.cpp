/*
 * Registers the colliders, the rigid body and the joint for reflection: each gets a name, its base
 * and the fields that scene data may set. The scene types go first because the bases used here
 * come from them, and Collider goes before the shapes built on it. Names in the strings are what
 * stored data refers to, so changing one cuts off data written under the old name.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

// The JSON library falls back to the first pair for a value it does not find, so an unknown string
// reads as Locked. Keep the order in mind when adding a motion.
NLOHMANN_JSON_SERIALIZE_ENUM(ConfigurableJointMotion, {{ConfigurableJointMotion::Locked, "Locked"},
                                                       {ConfigurableJointMotion::Limited, "Limited"},
                                                       {ConfigurableJointMotion::Free, "Free"}})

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
    // Only the public list is registered; _boxes and _taken stay out of the scene data.
    Reflect<MeshCollider>("Engine.MeshCollider").Base<Collider>().Field("Boxes", &MeshCollider::Boxes);
    Reflect<Rigidbody>("Engine.Rigidbody")
        .Base<Behaviour>()
        .Field("Velocity", &Rigidbody::Velocity)
        .Field("AngularVelocity", &Rigidbody::AngularVelocity)
        .Field("IsKinematic", &Rigidbody::IsKinematic)
        .Field("UseGravity", &Rigidbody::UseGravity)
        .Field("Constraints", &Rigidbody::Constraints);
    // These names repeat those of the JSON table above, so a new motion belongs in both.
    Reflect<ConfigurableJointMotion>("Engine.ConfigurableJointMotion")
        .Constant("Locked", ConfigurableJointMotion::Locked)
        .Constant("Limited", ConfigurableJointMotion::Limited)
        .Constant("Free", ConfigurableJointMotion::Free);
    Reflect<ConfigurableJoint>("Engine.ConfigurableJoint")
        .Base<Component>()
        .Field("xMotion", &ConfigurableJoint::xMotion)
        .Field("yMotion", &ConfigurableJoint::yMotion)
        .Field("zMotion", &ConfigurableJoint::zMotion)
        .Field("connectedBody", &ConfigurableJoint::connectedBody);
}

}  // namespace engine
