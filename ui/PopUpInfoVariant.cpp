/*
 * Adds a default picture and touch feedback around the message box's own Open and ClosePopup,
 * which still handle the answer and the destruction.
 */
#include "ui/PopUpInfoVariant.h"

#include "engine/scene/GameObject.h"
#include "ui/UIUtility.h"

void PopUpInfoVariant::Open(const std::string& title, const std::string& description, const std::string& acceptButton,
                            const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                            PopupCompleteCallback callback) {
    PopUpInfo::Open(title, description, acceptButton, declineButton, image ? image : DefaultSprite,
                    std::move(callback));
    UIUtility::OnPopupShow();
}

void PopUpInfoVariant::ClosePopup(bool accepted) {
    CustomButton* pressed = accepted ? AcceptButton.Get() : DeclineButton.Get();
    // Comes before the base call, since that one destroys the popup's object. The back button
    // answers false, so it bumps the decline button as well.
    UIUtility::OnButtonClicked(pressed ? pressed->transform() : nullptr, true);
    PopUpInfo::ClosePopup(accepted);
}
