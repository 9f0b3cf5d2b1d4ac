#pragma once
// The interface shell: the base of the interface controller. It classifies the screen, keeps
// the list of open popups (which stop the stick and the map), makes message boxes, pops
// pooled texts and spawns interface effects, and holds the loading screen the game manager
// shows and hides at start-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Pool.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine
class PopUp;

enum class DeviceType { iPhone = 0, iPhoneX = 1, iPad = 2 };

class IdleUI : public engine::Behaviour {
public:
    // Answers whether the player accepted.
    using PopupCompleteCallback = std::function<void(bool accepted)>;

    // Height over width at or below which the screen is a tablet's, and above which it is a
    // tall phone's.
    static constexpr float TabletRatio = 1.3433334f;
    static constexpr float TallPhoneRatio = 2.0444443f;
    // The screen class of a height-over-width ratio.
    static ::DeviceType DeviceTypeFor(float ratio);

    static IdleUI* Instance() { return _instance; }
    // The exit question (set by the interface controller at start).
    static inline std::string STRING_EXITMSG;

    // ---- scene data ----
    engine::Ref<engine::GameObject> PopUpRoot;
    engine::Ref<engine::GameObject> PopUpInfoRoot;
    engine::TemplateRef PopUpInfoPrefab;
    engine::TemplateRef CustomRatingPopUp;  // optional
    engine::Ref<engine::Transform> ParentPoppingTexts;
    engine::Ref<engine::Transform> FXBack;
    engine::Ref<engine::Transform> FXFront;
    engine::Ref<engine::Image> LoadingBGImage;
    engine::Ref<engine::Image> LoadingSplashImage;
    engine::Ref<engine::Text> LoadingText;
    engine::TemplateRef PoppingTextPrefab;  // a root whose first child carries the text and its shadow
    int PoppingTextPoolAmountPrewarmed = 50;
    bool PoppingObjectsShouldPop = true;

    // ---- run time ----
    ::DeviceType DeviceType = ::DeviceType::iPhone;
    // The active popups, in the order they became active.
    std::vector<engine::Ref<PopUp>> OpenedPopUps;

    bool IsPopupOpened() const;
    void RegisterPopup(PopUp* popup);
    void UnRegisterPopup(PopUp* popup);
    // Whether a press at the pointer is the interface's: with no event system, with a popup
    // open, or over anything of the interface that catches the pointer.
    static bool IsPointerOverUIObject();

    // The loading screen, as the game manager colours, shows and hides it (virtual, like the
    // message boxes, so a frame test can stand a recording shell in).
    virtual void SetLoadingBackgroundColor(const engine::Color& color);
    virtual void SetLoadingSplashImage(const std::shared_ptr<engine::Sprite>& picture);
    virtual void ShowLoadingScreen();
    virtual void HideLoadingBackground();
    bool IsLoadingScreenShown() const;

    // Called once by the game manager after the save is loaded.
    virtual void Initialize() { _initialized = true; }
    bool IsInitialized() const { return _initialized; }

    // The generic message box; an empty decline text shows only the accept button. Without a
    // box to show, the callback hears a refusal at once, so no caller waits for ever.
    virtual void ShowMessage(const std::string& title, const std::string& description, const std::string& acceptButton,
                     const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                     PopupCompleteCallback callback);
    // The rating prompt's box (CustomRatingPopUp when set).
    virtual void ShowRatingMessage(const std::string& title, const std::string& description, const std::string& acceptButton,
                           const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                           PopupCompleteCallback callback);
    // A pooled text that grows, rises and fades at a screen point (a world point when worldPos).
    void PopText(const std::string& text, const engine::Vector3& position, const engine::Color& color,
                 const engine::Color& bevelColor, bool worldPos);
    // A copy of the effect behind or in front of the interface; destroyed after
    // timeToAutodestruct seconds of real time when that is above 0.
    engine::GameObject* SpawnFX(const engine::TemplateRef& effect, const engine::Vector3& position,
                                bool displayedInBack, float timeToAutodestruct);
    engine::GameObject* SpawnFX(const engine::TemplateRef& effect, engine::RectTransform* at, bool displayedInBack,
                                float timeToAutodestruct);

    // Console commands.
    void ToggleUI();
    void TogglePopping(bool on) { PoppingObjectsShouldPop = on; }
    void OpenConsole() {}
    // A message box whose answer opens a second one saying it.
    void OnPopUpInfoButtonClicked(const std::string& title, const std::string& description, const std::string& accept,
                                  const std::string& decline, const std::shared_ptr<engine::Sprite>& image,
                                  bool displayDeclineButton);

    virtual void CheckDevice();
    // No key reaches it: the back key belongs to the exit detector.
    virtual void HandleBackButton();
    virtual void HandleAfterPopUps() {}

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    const Pool<engine::Ref<engine::GameObject>>* PoppingTexts() const { return _poppingTexts.get(); }

protected:
    engine::CanvasScaler* Scaler() const { return _scaler.Get(); }
    engine::Canvas* ShellCanvas();
    void RegisterShellCommands();
    // The last active popup among the children of `root`, closed with the back button.
    static bool CloseLastActivePopUp(engine::GameObject* root);
    void AskExit();

private:
    void ShowBox(const engine::TemplateRef& box, const std::string& title, const std::string& description,
                 const std::string& acceptButton, const std::string& declineButton,
                 const std::shared_ptr<engine::Sprite>& image, PopupCompleteCallback callback);

    static inline IdleUI* _instance = nullptr;
    bool _initialized = false;
    engine::Ref<engine::CanvasScaler> _scaler;
    engine::Ref<engine::Canvas> _canvas;
    std::unique_ptr<Pool<engine::Ref<engine::GameObject>>> _poppingTexts;
};
