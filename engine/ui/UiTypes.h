#pragma once
namespace engine {
// Registers the interface's components and their scene-data fields.
void RegisterUiTypes();
}  // namespace engine
