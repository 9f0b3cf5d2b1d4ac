/*
 * Shows the stock of one crop, with a second view of what that stock is worth. Init must come
 * first: it sets the crop that ToggleGains needs and the amount from which the first Refresh
 * counts.
 */
#include "ui/InventoryCell.h"

#include <cmath>
#include <string>

#include "core/GameController.h"
#include "engine/res/Resources.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.Get()) g->SetActive(active);
}
}  // namespace

void InventoryCell::Init(const std::shared_ptr<CropData>& data, int amount) {
    Data = data;
    if (engine::Image* picto = Picto.Get())
        picto->Sprite = data && !data->Icon.empty() ? engine::Resources::Load<engine::Sprite>(data->Icon) : nullptr;
    if (engine::Text* t = AmountText.Get()) t->SetText(std::to_string(amount));
    // Moves the crop's colour 40% of the way to white: a channel of 0.5 becomes 0.7.
    if (engine::Image* bg = TotalBG.Get(); bg && data)
        bg->Color = engine::Color::Lerp(data->UpgradeBarColor, engine::Color::White(), 0.4f);
    _previousAmount = amount;
    ToggleGains(false);
}

void InventoryCell::Refresh(int newAmount) {
    // Finishes a count still running, so that two tweens never write to the label at once.
    if (_countTween.IsActive() && _countTween.IsPlaying()) {
        _countTween.Complete();
        _countTween.Kill();
    }
    engine::Ref<engine::Text> label = AmountText;
    // Counts evenly over half a second: from 12 to 20 the label shows 16 after 0.25 s. Rounding
    // down keeps the numbers whole.
    _countTween = engine::Tween::To<float>([from = static_cast<float>(_previousAmount)] { return from; },
                                           [label](float v) {
                                               if (engine::Text* t = label.Get())
                                                   t->SetText(std::to_string(static_cast<int>(std::floor(v))));
                                           },
                                           static_cast<float>(newAmount), 0.5f)
                      .SetEase(engine::Ease::Linear)
                      .SetLink(gameObject());
    _previousAmount = newAmount;
}

void InventoryCell::ToggleGains(bool state) {
    if (!state) {
        SetActive(BaseRoot, true);
        SetActive(GainRoot, false);
        return;
    }
    GameController* game = GameController::Instance();
    // Without stock of this crop the cell keeps the view it has.
    if (!game || !Data || !game->Inventory.Contains(Data)) return;
    const HugeNumber unit = GameController::GetCropPriceWithInflation(Data);
    if (engine::Text* t = UnitGainText.Get()) t->SetText(unit.ToString(1, true));
    // Uses the inventory's present count, not the label's amount: 5 pieces at 3 give 15.
    if (engine::Text* t = TotalGainText.Get())
        t->SetText((HugeNumber(static_cast<double>(game->Inventory.Count(Data))) * unit).ToString(1, true));
    SetActive(GainRoot, true);
    SetActive(BaseRoot, false);
}
