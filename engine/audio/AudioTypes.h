#pragma once
namespace engine {
// Registers the sound components and their scene-data fields.
void RegisterAudioTypes();
}  // namespace engine
