#pragma once
// The remote configuration's and script hooks' types: the components scene files name, and
// what scripts reach of them. Called from the game's registration.
void RegisterScriptConfigTypes();
