#pragma once
namespace engine {
// Registers the animator's and the legacy animation's fields for scene data.
void RegisterAnimationTypes();
}  // namespace engine
