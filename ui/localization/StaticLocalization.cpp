/*
 * Passes the component's key to the text component found on its own object.
 */
#include "ui/localization/StaticLocalization.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/localization/LocalizationExtentions.h"

void StaticLocalization::Refresh() { LocalizationExtentions::SetLocText(GetComponent<engine::Text>(), Key); }
