/*
 * Describes two components to the type registry, giving their base class, one field each and one
 * callable method each.
 */
#include "ui/localization/LocalizationTypes.h"

#include "engine/reflect/Reflect.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/StaticLocalization.h"

void RegisterLocalizationTypes() {
    using engine::Reflect;
    // Localize has several overloads, so the one taking a single key must be named explicitly; its
    // bare address would be ambiguous.
    Reflect<LocalizationManager>("LocalizationManager")
        .Base<engine::Behaviour>()
        .Field("UseDebugColors", &LocalizationManager::UseDebugColors)
        .Method("Localize", engine::Overload<std::string(std::string_view) const>(&LocalizationManager::Localize), {"text"});
    Reflect<StaticLocalization>("StaticLocalization")
        .Base<engine::Behaviour>()
        .Field("Key", &StaticLocalization::Key)
        .Method("Refresh", &StaticLocalization::Refresh);
}
