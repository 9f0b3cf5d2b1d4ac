/*
 * Counts the joints alive and turns the held axes into world directions using the object's
 * rotation alone.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/scene/Transform.h"

namespace engine {

namespace {
int s_count = 0;

bool Holds(ConfigurableJointMotion m) { return m != ConfigurableJointMotion::Free; }
}  // namespace

ConfigurableJoint::ConfigurableJoint() { ++s_count; }
ConfigurableJoint::~ConfigurableJoint() { --s_count; }

int ConfigurableJoint::Count() { return s_count; }

int ConfigurableJoint::HeldAxes(Vector3 out[3]) const {
    const Transform* t = transform();
    if (!t) return 0;
    const Quaternion r = t->Rotation();
    // Directions are packed from the front: with only y held, out[0] is the object's up and the
    // result is 1. Later elements are not written.
    int n = 0;
    if (Holds(xMotion)) out[n++] = r * Vector3::Right();
    if (Holds(yMotion)) out[n++] = r * Vector3::Up();
    if (Holds(zMotion)) out[n++] = r * Vector3::Forward();
    return n;
}

}  // namespace engine
