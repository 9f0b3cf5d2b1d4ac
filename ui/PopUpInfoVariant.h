#pragma once
// The message box with a picture of its own when none is given, a haptic on opening and a
// bump of the pressed button on closing.
#include "ui/PopUpInfo.h"

class PopUpInfoVariant : public PopUpInfo {
public:
    std::shared_ptr<engine::Sprite> DefaultSprite;

    void Open(const std::string& title, const std::string& description, const std::string& acceptButton,
              const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
              PopupCompleteCallback callback) override;
    void ClosePopup(bool accepted) override;
};
