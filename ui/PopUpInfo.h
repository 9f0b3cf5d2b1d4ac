#pragma once
// The generic message box: an optional title and picture, a description and one or two
// buttons. It calls back with the player's answer and is then destroyed; the answer is a
// button click, so the game is saved after the callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CustomButton.h"
#include "ui/PopUp.h"

class PopUpInfo : public PopUp {
public:
    using PopupCompleteCallback = std::function<void(bool accepted)>;

    // ---- scene data ----
    engine::Ref<engine::Text> TitleText;  // optional
    engine::Ref<engine::Image> Image;     // optional
    engine::Ref<engine::Text> DescriptionText;
    engine::Ref<engine::Text> DeclineButtonText;
    engine::Ref<engine::Text> AcceptButtonText;
    engine::Ref<CustomButton> DeclineButton;
    engine::Ref<CustomButton> AcceptButton;
    engine::Ref<engine::GameObject> BG;

    void CloseWithBackButton() override { ClosePopup(false); }
    void Start() override;
    // An empty decline text shows only the accept button.
    virtual void Open(const std::string& title, const std::string& description, const std::string& acceptButton,
                      const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                      PopupCompleteCallback callback);
    virtual void ClosePopup(bool accepted);

private:
    PopupCompleteCallback _callback;
    bool _closing = false;
};
