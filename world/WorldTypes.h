#pragma once
// Registers the farm world's scene types and their scene-data fields, and names its layers.
void RegisterWorldTypes();
