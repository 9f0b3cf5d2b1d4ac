#pragma once
// Names the mini-games' components in the type registry; once.
void RegisterMiniGameTypes();
