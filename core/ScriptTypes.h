#pragma once
// The game types that scripts reach (remote configuration and hooks): call once at start, after
// the engine's own registrations.
void RegisterScriptGameTypes();
