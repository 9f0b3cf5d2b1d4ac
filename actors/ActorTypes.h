#pragma once
// Registers the actors' scene types and their scene-data fields.
void RegisterActorTypes();
