#pragma once
// Registers the game core's scene types and their scene-data fields with the type registry.
void RegisterCoreTypes();
