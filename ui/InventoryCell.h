#pragma once
// One crop of the HUD's inventory strip: its icon and amount, which counts up when it changes,
// or in the gain view the crop's unit price and what the whole amount is worth.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"

class InventoryCell : public engine::Behaviour {
public:
    // ---- scene data ----
    engine::Ref<engine::GameObject> BaseRoot;  // the amount view
    engine::Ref<engine::GameObject> GainRoot;  // the gain view
    std::shared_ptr<CropData> Data;
    engine::Ref<engine::Image> Picto;
    engine::Ref<engine::Image> TotalBG;
    engine::Ref<engine::Text> AmountText;
    engine::Ref<engine::Text> TotalGainText;
    engine::Ref<engine::Text> UnitGainText;

    void Init(const std::shared_ptr<CropData>& data, int amount);
    // Counts from the last amount to the new one over 0.5 s; a count still running finishes
    // at once first.
    void Refresh(int newAmount);
    void ToggleGains(bool state);
    int PreviousAmount() const { return _previousAmount; }

private:
    engine::Tween _countTween;
    int _previousAmount = 0;
};
