#pragma once
// Registers the developer and creative tools' scene types and their scene-data fields.
void RegisterToolTypes();
