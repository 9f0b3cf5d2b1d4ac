#pragma once
// The least joint the game needs: per-axis linear motions and the body it is attached to.
// It acts on the rigid body of its own object: a locked axis holds that body still along the
// body's own axis under velocity, gravity, contacts and dynamic MovePosition, as the body's
// frozen axes do along the world's. This joint keeps no limit distance, so a limited axis has
// no room to move and holds like a locked one. The connected body is kept for the game but
// drives nothing: the held axes are held against the world.
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };

class ConfigurableJoint : public Component {
public:
    ConfigurableJoint();
    ~ConfigurableJoint() override;

    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    Ref<Rigidbody> connectedBody;

    // The world directions of the object's axes that do not move freely; returns how many.
    int HeldAxes(Vector3 out[3]) const;

    // Joints in existence: the physics step looks for none while there are none.
    static int Count();
};

}  // namespace engine
