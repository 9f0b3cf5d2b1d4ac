/*
 * Calls the type registration of each subsystem in one fixed order, core types first and tool
 * types last, so that start-up code needs this one call.
 */
#include "core/GameTypes.h"

#include "core/CoreTypes.h"
#include "core/GameControllerTypes.h"
#include "monetisation/MonetisationTypes.h"
#include "script/config/ConfigTypes.h"
#include "tools/ToolTypes.h"
#include "ui/UiTypes.h"
#include "ui/localization/LocalizationTypes.h"
#include "world/WorldTypes.h"

void RegisterGameTypes() {
    RegisterCoreTypes();
    RegisterGameControllerTypes();
    RegisterWorldTypes();
    RegisterLocalizationTypes();
    ::RegisterUiTypes();
    RegisterMonetisationTypes();
    RegisterScriptConfigTypes();
    RegisterToolTypes();
}
