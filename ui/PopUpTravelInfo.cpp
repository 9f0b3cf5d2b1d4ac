/*
 * Holds back a message until the screen is free. Show only records the request and its action;
 * Update, run each frame, shows the visual root once neither the recap nor the shop is open. A
 * click runs the action and closes the box.
 */
#include "ui/PopUpTravelInfo.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "ui/PopUpRecap.h"
#include "ui/ShopPanel.h"
#include "ui/UIController.h"

void PopUpTravelInfo::Awake() {
    engine::GameObject* root = VisualRoot.Get();
    auto* button = root ? root->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (button)
        button->OnClick.AddListener([self = engine::Ref<PopUpTravelInfo>(this)] {
            if (PopUpTravelInfo* popup = self.Get()) popup->OnButtonClick();
        });
}

void PopUpTravelInfo::Show(std::function<void()> onClick) {
    _isOpened = true;
    _onClick = std::move(onClick);
}

void PopUpTravelInfo::Update() {
    engine::GameObject* root = VisualRoot.Get();
    if (!root) return;
    if (!_isOpened) {
        if (root->activeSelf()) root->SetActive(false);
        return;
    }
    UIController* ui = UIController::Instance();
    const PopUpRecap* recap = ui ? ui->PopUpRecap.Get() : nullptr;
    const bool waits = (recap && recap->IsOpened()) || ShopPanel::IsOpened();
    // Equal values mean the root is in the wrong state: active while it must wait, or hidden while
    // it may show. Otherwise SetActive is not called.
    if (root->activeSelf() == waits) root->SetActive(!waits);
}

void PopUpTravelInfo::OnButtonClick() {
    // The move takes the action out of the member before it runs, and the test skips an empty one.
    if (auto action = std::move(_onClick)) action();
    _onClick = nullptr;
    _isOpened = false;
    if (engine::GameObject* root = VisualRoot.Get()) root->SetActive(false);
}
