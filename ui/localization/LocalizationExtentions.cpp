/*
 * Resolves a key through the live string table and writes the outcome on a text component; a null
 * component is ignored, and values select the formatting path.
 */
#include "ui/localization/LocalizationExtentions.h"

#include "engine/ui/Text.h"
#include "ui/localization/LocalizationManager.h"

void LocalizationExtentions::SetLocText(engine::Text* text, std::string_view key,
                                        const std::vector<std::string>& formatvalues) {
    if (!text) return;
    const LocalizationManager* table = LocalizationManager::Instance();
    if (!table) {
        text->SetText(std::string(key));
        return;
    }
    text->SetText(formatvalues.empty() ? table->Localize(key) : table->Format(key, formatvalues));
}
