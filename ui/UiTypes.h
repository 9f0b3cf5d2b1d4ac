#pragma once
// Registers the game's interface components (buttons and press feedback) with the type registry.
void RegisterUiTypes();
