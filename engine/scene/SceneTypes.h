#pragma once
namespace engine {
// Registers the scene's own types (Object, Component, Behaviour, Transform, GameObject).
void RegisterSceneTypes();
}  // namespace engine
