#pragma once
// Registers the game controller, the sound managers and the human sound components with the
// type registry. The game core's types (RegisterCoreTypes) come first: they are the bases.
void RegisterGameControllerTypes();
