#pragma once
// The fishing spots' and the fishing game's types in the type registry.
void RegisterFishingTypes();
