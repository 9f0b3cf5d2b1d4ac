/*
 * Fills one card from the values passed in, taking the world's picture and colour from
 * WorldController's descriptions when the index is in range.
 */
#include "ui/WorldPicto.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "world/WorldController.h"

void WorldPicto::Init(int index, bool unlocked, int percent, HugeNumber currency) {
    if (engine::Image* lock = LockImage.Get()) lock->gameObject()->SetActive(!unlocked);

    // Stays null for an index outside the list or with no controller; the card then keeps its own
    // picture and, if unlocked, its background colour.
    const WorldDescription* desc = nullptr;
    if (WorldController* wc = WorldController::Instance())
        if (index >= 0 && index < static_cast<int>(wc->WorldDescs.size())) desc = &wc->WorldDescs[index];

    if (engine::Image* picto = Picto.Get()) {
        // A world without a picture of its own keeps the card's.
        if (desc && desc->Picto) picto->Sprite = desc->Picto;
        // A locked world's picture is drawn as a black silhouette at 36% opacity.
        picto->Color = unlocked ? engine::Color::White() : engine::Color(0.0f, 0.0f, 0.0f, 0.36f);
    }
    if (engine::Image* bg = Background.Get()) {
        if (!unlocked) bg->Color = engine::Color::Grey();
        else if (desc) bg->Color = desc->WorldColor;
    }
    if (engine::Text* t = PercentText.Get()) t->SetText(std::to_string(percent) + "%");
    if (engine::Text* t = CurrencyText.Get()) t->SetText(currency.ToString(1, true));
}
