#pragma once
// Registers the ads, analytics and haptics components with the type registry, so scene
// files can place them and set their fields.
void RegisterMonetisationTypes();
