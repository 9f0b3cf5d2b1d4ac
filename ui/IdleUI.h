#pragma once
// What the game manager asks of the interface shell: the loading screen it colours, shows
// and hides at start-up, the shell's initialisation once the save is loaded, and the rating
// message box. The interface controller (UIController) derives it; the loading screen and the
// message boxes come with the interface, and until then these do nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}

class IdleUI : public engine::Behaviour {
public:
    // Answers whether the player accepted.
    using PopupCompleteCallback = std::function<void(bool accepted)>;

    static IdleUI* Instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;

    virtual void SetLoadingBackgroundColor(const engine::Color& color) {}
    virtual void SetLoadingSplashImage(const std::shared_ptr<engine::Sprite>& picture) {}
    // The loading background and the loading text.
    virtual void ShowLoadingScreen() {}
    virtual void HideLoadingBackground() {}
    // Called once by the game manager after the save is loaded.
    virtual void Initialize() { _initialized = true; }
    bool IsInitialized() const { return _initialized; }
    // The generic message box; an empty decline text shows only the accept button.
    virtual void ShowMessage(const std::string& title, const std::string& description, const std::string& acceptButton,
                             const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                             PopupCompleteCallback callback) {}
    // The rating prompt's message box; an empty decline text shows only the accept button.
    virtual void ShowRatingMessage(const std::string& title, const std::string& description,
                                   const std::string& acceptButton, const std::string& declineButton,
                                   const std::shared_ptr<engine::Sprite>& image, PopupCompleteCallback callback) {}

private:
    static inline IdleUI* _instance = nullptr;
    bool _initialized = false;
};
