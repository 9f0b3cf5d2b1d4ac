/*
 * Asks the player one question and passes the answer on once. Open stores the callback and fills
 * the box, the buttons bound in Start lead to ClosePopup, and that calls back and destroys the
 * object.
 */
#include "ui/PopUpInfo.h"

#include "engine/scene/GameObject.h"

void PopUpInfo::Start() {
    // The handlers look the box up through this Ref at each click and do nothing once it gives
    // null.
    engine::Ref<PopUpInfo> self(this);
    if (CustomButton* decline = DeclineButton.Get())
        decline->OnButtonClicked.Subscribe(this, [self] {
            if (PopUpInfo* box = self.Get()) box->ClosePopup(false);
        });
    if (CustomButton* accept = AcceptButton.Get())
        accept->OnButtonClicked.Subscribe(this, [self] {
            if (PopUpInfo* box = self.Get()) box->ClosePopup(true);
        });
}

void PopUpInfo::Open(const std::string& title, const std::string& description, const std::string& acceptButton,
                     const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                     PopupCompleteCallback callback) {
    _callback = std::move(callback);
    gameObject()->SetActive(true);
    if (engine::Image* picture = Image.Get()) {
        picture->gameObject()->SetActive(image != nullptr);
        picture->Sprite = image;
    }
    if (engine::Text* t = TitleText.Get()) t->SetText(title);
    if (engine::Text* t = DescriptionText.Get()) t->SetText(description);
    if (engine::Text* t = AcceptButtonText.Get()) t->SetText(acceptButton);
    if (CustomButton* decline = DeclineButton.Get()) {
        decline->gameObject()->SetActive(!declineButton.empty());
        if (engine::Text* t = DeclineButtonText.Get()) t->SetText(declineButton);
    }
}

void PopUpInfo::ClosePopup(bool accepted) {
    // A second press before the box is gone answers nothing more.
    if (_closing) return;
    _closing = true;
    // The callback runs from a local, so it does not depend on the member while it runs. As
    // _closing is already set, a callback that closes this box again returns at once.
    PopupCompleteCallback callback = std::move(_callback);
    if (callback) callback(accepted);
    engine::Object::Destroy(gameObject());
}
