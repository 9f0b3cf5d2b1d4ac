#pragma once
namespace engine {
// Registers the video player and its scene-data fields.
void RegisterVideoTypes();
}  // namespace engine
