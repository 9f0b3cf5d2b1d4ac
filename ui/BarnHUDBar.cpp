/*
 * Draws one crop's bar, either locked or with an animated stock level. Init binds the crop and the
 * barn and ends in a first Refresh. Refresh asks the barn for the lock state first, and only an
 * unlocked bar goes on to the fill and the count.
 */
#include "ui/BarnHUDBar.h"

#include <string>

#include "engine/res/Resources.h"
#include "engine/tween/UiTweens.h"
#include "ui/localization/LocalizationExtentions.h"
#include "world/Barn.h"

namespace {
const engine::Color kLockedGrey(0.7169f, 0.7169f, 0.7169f, 1);
}

void BarnHUDBar::Init(const std::shared_ptr<CropData>& crop, ::Barn& barn) {
    Crop = crop;
    Barn = &barn;
    if (engine::Image* picto = Picto.Get())
        picto->Sprite = crop && !crop->Icon.empty() ? engine::Resources::Load<engine::Sprite>(crop->Icon) : nullptr;
    if (engine::Image* fill = FillBar.Get(); fill && crop) fill->Color = crop->UpgradeBarColor;
    Refresh();
}

void BarnHUDBar::Refresh() {
    ::Barn* barn = Barn.Get();
    if (!barn || !Crop) return;
    SwitchUnlockStatus(!barn->IsWorkerOfCropTypeUnlocked(*Crop));
    if (_locked) return;
    const int count = barn->PurseDico().Count(Crop);
    const int capacity = barn->Capacity();
    // 5 of 20 gives 0.25; a capacity of zero counts as full, which avoids the division and shows
    // the full text.
    const float ratio = capacity > 0 ? static_cast<float>(count) / static_cast<float>(capacity) : 1.0f;
    if (engine::Image* fill = FillBar.Get()) {
        // Starts from the last ratio whose tween completed, because the locked look leaves the
        // image filled to 1.
        fill->FillAmount = _previousFill;
        engine::Ref<BarnHUDBar> self(this);
        engine::UiTweens::FillAmount(fill, ratio, 1).SetLink(fill->gameObject()).OnComplete([self, ratio] {
            if (BarnHUDBar* bar = self.Get()) bar->_previousFill = ratio;
        });
    }
    if (engine::Text* amount = Amount.Get()) {
        if (ratio >= 1) LocalizationExtentions::SetLocText(amount, "FullCaps");
        else amount->SetText(std::to_string(count) + "/" + std::to_string(capacity));
    }
}

void BarnHUDBar::SwitchUnlockStatus(bool locked) {
    _locked = locked;
    if (engine::GameObject* go = LockedRoot.Get()) go->SetActive(locked);
    if (engine::GameObject* go = UnlockedRoot.Get()) go->SetActive(!locked);
    engine::Image* fill = FillBar.Get();
    if (!fill) return;
    if (locked) {
        fill->FillAmount = 1;
        fill->Color = kLockedGrey;
    } else if (Crop) {
        // Goes 40 percent of the way to white, so a channel of 0.5 shows as 0.7.
        fill->Color = engine::Color::Lerp(Crop->UpgradeBarColor, engine::Color::White(), 0.4f);
    }
}
