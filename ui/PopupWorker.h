#pragma once
// The barn's upgrade screen, one in the interface and shared by every barn: three worker lines
// (hire, then raise the speed level by level) and the barn's capacity line, priced by the
// barn; some worker steps are unlocked by a rewarded video instead of coins. A hired worker's
// line also opens the shop's skins for that worker.
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/Popup.h"

class Barn;
class BarnUpgradeLine;

class PopupWorker : public Popup {
public:
    PopupWorker() : Popup(ModalScreen::WorkerPopup) {}
    static bool IsShowing() { return ModalScreens::IsShowing(ModalScreen::WorkerPopup); }

    // Workers 1 to 3, then the capacity.
    std::vector<engine::Ref<BarnUpgradeLine>> Lines;
    // The close cross, and the panel sized to what it shows.
    engine::Ref<engine::Button> CloseButton;
    engine::Ref<engine::RectTransform> Panel;

    using Popup::Open;
    // Only in normal play with no other popup showing.
    void Open(Barn& barn);
    void Close() override;
    void RefreshLinesVisuals();
    void OnUpgradeButtonClicked(int index);
    void OnSkinButtonClicked(int index);
    void OnCloseButtonClicked();
    void ShopPanelOnClose();

    Barn* CurrentBarn() const { return _barn.Get(); }

    void Awake() override;
    void Start() override;

private:
    engine::Ref<Barn> _barn;
    // The barn last shown: a step paid by a video lands there though the popup went meanwhile.
    engine::Ref<Barn> _lastBarn;
    bool _initialized = false;
};
