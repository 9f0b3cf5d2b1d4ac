#pragma once
// Registers the string-table manager and the localized label with the type registry.
void RegisterLocalizationTypes();
