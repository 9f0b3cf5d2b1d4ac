#pragma once
namespace engine {
// Registers the render components and their scene-data fields.
void RegisterRenderTypes();
}  // namespace engine
