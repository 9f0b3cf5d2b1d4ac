#pragma once
namespace engine {
// Registers the colliders' and rigid bodies' fields for scene data.
void RegisterPhysicsTypes();
}  // namespace engine
