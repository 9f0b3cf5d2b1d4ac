/*
 * Gives the game one shell object for popups, message boxes, popping texts, interface effects and
 * the loading screen. Waking sets the shared instance and the screen class; starting builds the
 * text pool, and a text asked for before that is ignored. A popping text is grabbed from the pool,
 * animated, and dropped back once its label has faded. A message box is made from a template, and
 * its answer comes back through the caller's callback. The list of open popups decides both
 * whether the pointer belongs to the interface and what the back button does.
 */
#include "ui/IdleUI.h"

#include <algorithm>

#include "core/GameManagerBase.h"
#include "engine/console/Console.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RectTransform.h"
#include "ui/PopUp.h"
#include "ui/PopUpInfo.h"

using engine::Log;

using engine::GameObject;
using engine::Ref;

::DeviceType IdleUI::DeviceTypeFor(float ratio) {
    // A portrait screen of 1536 by 2048 gives 1.333, a tablet; 1080 by 1920 gives 1.778, a phone;
    // 1125 by 2436 gives 2.165, a tall phone. A landscape screen gives less than 1 and so falls in
    // the tablet class.
    if (ratio <= TabletRatio) return ::DeviceType::iPad;
    return ratio > TallPhoneRatio ? ::DeviceType::iPhoneX : ::DeviceType::iPhone;
}

void IdleUI::Awake() {
    _instance = this;
    // Must be fetched before CheckDevice, which writes to the scaler on a tablet.
    _scaler = GetComponent<engine::CanvasScaler>();
    CheckDevice();
    RegisterShellCommands();
}

void IdleUI::Start() {
    // The popping texts: a root placed on the screen whose first child carries the text and
    // its shadow.
    Ref<IdleUI> self(this);
    // The three functions make an item, ready it when it is grabbed and reset it when it is
    // dropped. Without a template nothing is prewarmed, and a negative amount counts as 0.
    _poppingTexts = std::make_unique<Pool<Ref<GameObject>>>(
        [self]() -> Ref<GameObject> {
            IdleUI* shell = self.Get();
            if (!shell || !shell->PoppingTextPrefab.IsSet()) return {};
            GameObject* go = shell->PoppingTextPrefab.Instantiate(shell->ParentPoppingTexts.Get());
            // Kept inactive so that copies made in advance stay unseen until they are grabbed.
            if (go) go->SetActive(false);
            return go;
        },
        [](Ref<GameObject> item) {
            if (GameObject* go = item.Get()) {
                go->SetActive(true);
                // Grown by its last pop: every pop grows from the resting size.
                go->transform()->SetLocalScale(engine::Vector3::One());
            }
        },
        [](Ref<GameObject> item) {
            GameObject* go = item.Get();
            if (!go) return;
            go->SetActive(false);
            if (auto* text = go->GetComponentInChildren<engine::Text>(true)) {
                // A fade still running would go on changing a label that may already be in use for
                // another text.
                engine::Tweens::Kill(text);
                if (auto* shadow = text->GetComponent<engine::Shadow>()) shadow->EffectColor = engine::Color(0, 0, 0, 0);
            }
            // PopText raises the label by 50 from where it stands. Without this reset a reused
            // text would end at 50 on its first pop, at 100 on its second, and so on up the
            // screen.
            if (go->transform()->childCount() > 0)
                if (auto* first = engine::RectTransform::Of(go->transform()->GetChild(0)->gameObject()))
                    first->SetAnchoredPosition(engine::Vector2::Zero());
        },
        PoppingTextPrefab.IsSet() ? std::max(0, PoppingTextPoolAmountPrewarmed) : 0, "PoppingTexts", 2147483647);
}

void IdleUI::OnDestroy() {
    engine::Console::Unregister(GetInstanceID());
    // Another shell may have taken over the instance in the meantime; its pointer must survive the
    // end of this one.
    if (_instance == this) _instance = nullptr;
}

// Without PF_DEV_TOOLS the body is empty and no command exists. The commands hold a Ref, so one
// that runs after the shell is gone does nothing.
void IdleUI::RegisterShellCommands() {
#ifdef PF_DEV_TOOLS
    using engine::Console;
    Ref<IdleUI> self(this);
    Console::Register(GetInstanceID(), "ToggleUI", {}, [self](const Console::Args&) {
        if (IdleUI* ui = self.Get()) ui->ToggleUI();
    }, "shows or hides the interface");
    Console::Register(GetInstanceID(), "TogglePopping", {{"on", "bool", {"true", "false"}}},
                      [self](const Console::Args& a) {
                          // Any other spelling turns the popping off, "TRUE" in capitals included.
                          if (IdleUI* ui = self.Get()) ui->TogglePopping(a[0] == "true" || a[0] == "True" || a[0] == "1");
                      },
                      "lets the popping texts pop or not");
#endif
}

// ---- screen class ----

void IdleUI::CheckDevice() {
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    const float ratio = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 0.0f;
    DeviceType = w > 0 ? DeviceTypeFor(ratio) : ::DeviceType::iPhone;
    // The other classes leave the scaler with the value it already has.
    if (DeviceType == ::DeviceType::iPad)
        if (engine::CanvasScaler* scaler = _scaler.Get()) scaler->MatchWidthOrHeight = 1;
}

// ---- popups ----

bool IdleUI::IsPopupOpened() const {
    // The size of the list is not enough: a popup destroyed without unregistering leaves a dead
    // entry, which must not count as open.
    for (const auto& p : OpenedPopUps)
        if (p) return true;
    return false;
}

// Adds the popup at the end. One that is already listed keeps its place and gets no second entry.
// Dead entries are cleared first, even when the popup passed is null.
void IdleUI::RegisterPopup(PopUp* popup) {
    std::erase_if(OpenedPopUps, [](const Ref<PopUp>& p) { return !p; });
    if (!popup) return;
    for (const auto& p : OpenedPopUps)
        if (p.Get() == popup) return;
    OpenedPopUps.emplace_back(popup);
}

void IdleUI::UnRegisterPopup(PopUp* popup) {
    // Dead entries go out along with the given popup; one that was never listed is no error.
    std::erase_if(OpenedPopUps, [popup](const Ref<PopUp>& p) { return !p || p.Get() == popup; });
}

bool IdleUI::IsPointerOverUIObject() {
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events) return true;
    if (_instance && _instance->IsPopupOpened()) return true;
    const engine::Vector3 pointer = engine::Input::MousePosition();
    return events->IsPointerOverGameObjectAt({pointer.x, pointer.y});
}

// ---- loading screen ----

void IdleUI::SetLoadingBackgroundColor(const engine::Color& color) {
    if (engine::Image* bg = LoadingBGImage.Get()) bg->Color = color;
}

void IdleUI::SetLoadingSplashImage(const std::shared_ptr<engine::Sprite>& picture) {
    if (engine::Image* splash = LoadingSplashImage.Get()) splash->Sprite = picture;
}

void IdleUI::ShowLoadingScreen() {
    // The casts give the list a single element type, which the loop needs because images and texts
    // are different classes. A part that is not set is skipped.
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(LoadingBGImage.Get()),
                               static_cast<engine::Graphic*>(LoadingSplashImage.Get()),
                               static_cast<engine::Graphic*>(LoadingText.Get())})
        if (g) g->gameObject()->SetActive(true);
}

void IdleUI::HideLoadingBackground() {
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(LoadingBGImage.Get()),
                               static_cast<engine::Graphic*>(LoadingSplashImage.Get()),
                               static_cast<engine::Graphic*>(LoadingText.Get())})
        if (g) g->gameObject()->SetActive(false);
}

bool IdleUI::IsLoadingScreenShown() const {
    // The background alone answers for the whole loading screen, and a background that is not set
    // counts as not shown.
    const engine::Image* bg = LoadingBGImage.Get();
    return bg && bg->gameObject()->activeInHierarchy();
}

// ---- message boxes ----

void IdleUI::ShowMessage(const std::string& title, const std::string& description, const std::string& acceptButton,
                         const std::string& declineButton, const std::shared_ptr<engine::Sprite>& image,
                         PopupCompleteCallback callback) {
    ShowBox(PopUpInfoPrefab, title, description, acceptButton, declineButton, image, std::move(callback));
}

void IdleUI::ShowRatingMessage(const std::string& title, const std::string& description,
                               const std::string& acceptButton, const std::string& declineButton,
                               const std::shared_ptr<engine::Sprite>& image, PopupCompleteCallback callback) {
    ShowBox(CustomRatingPopUp.IsSet() ? CustomRatingPopUp : PopUpInfoPrefab, title, description, acceptButton,
            declineButton, image, std::move(callback));
}

// Both kinds of message box end here. The copy goes under PopUpInfoRoot, or under the shell itself
// when that is not set, and its PopUpInfo takes over the texts, the picture and the callback.
void IdleUI::ShowBox(const engine::TemplateRef& box, const std::string& title, const std::string& description,
                     const std::string& acceptButton, const std::string& declineButton,
                     const std::shared_ptr<engine::Sprite>& image, PopupCompleteCallback callback) {
    GameObject* root = PopUpInfoRoot.Get();
    GameObject* go = box.IsSet() ? box.Instantiate(root ? root->transform() : transform()) : nullptr;
    PopUpInfo* info = go ? go->GetComponent<PopUpInfo>() : nullptr;
    // Three failures lead here: no template, a template that could not be copied, and a copy
    // without a PopUpInfo. The log message tells them apart.
    if (!info) {
        Log::Errorf("No message box to show \"{}\" in ({}): it counts as declined", description,
                    !box.IsSet() ? std::string("no template is set")
                    : go         ? "'" + box.name + "' carries no PopUpInfo"
                                 : "'" + box.name + "' cannot be made");
        // In the third case a copy exists but has no PopUpInfo to open or answer it, so it is
        // removed.
        if (go) engine::Object::Destroy(go);
        if (callback) callback(false);
        return;
    }
    info->Open(title, description, acceptButton, declineButton, image, std::move(callback));
}

void IdleUI::OnPopUpInfoButtonClicked(const std::string& title, const std::string& description,
                                      const std::string& accept, const std::string& decline,
                                      const std::shared_ptr<engine::Sprite>& image, bool displayDeclineButton) {
    Ref<IdleUI> self(this);
    // The flag travels as the decline text: when it is false, an empty string is passed whatever
    // the caller gave.
    ShowMessage(title, description, accept, displayDeclineButton ? decline : std::string(), image,
                [self](bool accepted) {
                    // The answer may come after the shell is gone; then no second box opens.
                    if (IdleUI* ui = self.Get())
                        ui->ShowMessage("Response", std::string("Popup was ") + (accepted ? "accepted." : "rejected."),
                                        "Ok", "", nullptr, nullptr);
                });
}

// ---- popping texts and effects ----

void IdleUI::PopText(const std::string& text, const engine::Vector3& position, const engine::Color& color,
                     const engine::Color& bevelColor, bool worldPos) {
    if (!PoppingObjectsShouldPop || !_poppingTexts) return;
    GameObject* go = _poppingTexts->Grab().Get();
    if (!go) return;
    engine::Vector3 at = position;
    if (worldPos)
        if (engine::Camera* camera = engine::Camera::Main()) at = camera->WorldToScreenPoint(position);
    // Drops the depth that the camera's answer or the caller's position may carry.
    at.z = 0;
    go->transform()->SetPosition(at);
    // The steps overlap: the text grows to 1.3 times its size in 0.4 s and rises for 0.5 s, the
    // shadow fades from 0.3 to 0.4 s and the label from 0.4 to 0.5 s. The shadow is thus gone
    // before the letters start to fade.
    engine::TransformTweens::Scale(go->transform(), 1.3f, 0.4f).SetEase(engine::Ease::InOutBack).SetUpdate(true).SetLink(go);
    auto* label = go->GetComponentInChildren<engine::Text>(true);
    // The end of the label's fade is what returns the item to the pool. With no label there is no
    // such fade, so the item goes back here.
    if (!label) {
        _poppingTexts->Drop(go);
        return;
    }
    if (auto* rt = label->rectTransform())
        engine::UiTweens::AnchorPosY(rt, rt->AnchoredPosition().y + 50, 0.5f)
            .SetEase(engine::Ease::OutBack)
            .SetUpdate(true)
            .SetLink(go);
    auto* shadow = label->GetComponent<engine::Shadow>();
    if (shadow) {
        shadow->EffectColor = bevelColor;
        // The shadow starts opaque whatever alpha the caller's bevel colour has.
        shadow->EffectColor.a = 1;
        engine::UiTweens::Fade(shadow, 0, 0.1f).SetDelay(0.3f).SetUpdate(true).SetLink(go);
    }
    // This also brings back the alpha, which the last pop left at 0; without it a reused text
    // would be invisible.
    label->Color = color;
    label->SetText(text);
    Ref<IdleUI> self(this);
    Ref<GameObject> item(go);
    // This fade ends last, together with the rise (0.4 + 0.1 = 0.5 s), so its completion is the
    // moment to return the item.
    engine::UiTweens::Fade(label, 0, 0.1f)
        .SetDelay(0.4f)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true)
        .SetLink(go)
        .OnComplete([self, item] {
            if (IdleUI* shell = self.Get(); shell && shell->_poppingTexts) shell->_poppingTexts->Drop(item);
        });
}

// The position is an anchored one within the chosen parent, and its z is ignored. When the back or
// front parent is not set, the effect goes under the shell itself. With a time of 0 or less it
// stays until something else destroys it; with a time above 0, the caller must not keep the
// returned pointer beyond it.
engine::GameObject* IdleUI::SpawnFX(const engine::TemplateRef& effect, const engine::Vector3& position,
                                    bool displayedInBack, float timeToAutodestruct) {
    engine::Transform* parent = displayedInBack ? FXBack.Get() : FXFront.Get();
    GameObject* go = effect.Instantiate(parent ? parent : transform());
    if (!go) return nullptr;
    if (auto* rt = engine::RectTransform::Of(go)) rt->SetAnchoredPosition({position.x, position.y});
    // Real time: an effect spawned while the game stands still stays its full time, and one
    // spawned in slow motion no shorter.
    if (timeToAutodestruct > 0) {
        Ref<GameObject> copy(go);
        engine::Tweens::DelayedCall(timeToAutodestruct, [copy] {
            // The effect may have been destroyed before its time; the Ref is then empty.
            if (GameObject* g = copy.Get()) engine::Object::Destroy(g);
        }, true).SetLink(go);
    }
    return go;
}

engine::GameObject* IdleUI::SpawnFX(const engine::TemplateRef& effect, engine::RectTransform* at,
                                    bool displayedInBack, float timeToAutodestruct) {
    // Spawned at zero and then moved by world position, because the target may sit under another
    // parent, where anchored positions are not comparable. Without a target the effect stays at
    // zero.
    GameObject* go = SpawnFX(effect, engine::Vector3::Zero(), displayedInBack, timeToAutodestruct);
    if (go && at) go->transform()->SetPosition(at->transform()->Position());
    return go;
}

// ---- console and back key ----

engine::Canvas* IdleUI::ShellCanvas() {
    // Looked up on first use and then kept; while none is found, each call looks again.
    if (!_canvas) _canvas = GetComponent<engine::Canvas>();
    return _canvas.Get();
}

void IdleUI::ToggleUI() {
    // Only the canvas is switched, not the object, so the shell stays active and the same command
    // can bring the interface back.
    if (engine::Canvas* canvas = ShellCanvas()) canvas->SetEnabled(!canvas->enabled());
}

bool IdleUI::CloseLastActivePopUp(GameObject* root) {
    if (!root) return false;
    const auto& children = root->transform()->Children();
    // Walks from the last child to the first, so of two active popups the later sibling closes.
    // Inactive children and those without a PopUp are passed over.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* child = (*it)->gameObject();
        if (!child->activeInHierarchy()) continue;
        if (auto* popup = child->GetComponent<PopUp>()) {
            popup->CloseWithBackButton();
            // Leaves the loop at once, since closing a popup may change the list of children being
            // walked.
            return true;
        }
    }
    return false;
}

void IdleUI::AskExit() {
    std::string message = STRING_EXITMSG;
    // Only the first "{0}" is replaced, its three characters giving way to the product name:
    // "Leave {0}?" becomes "Leave Farm?" for a product called Farm. A message without the mark is
    // shown as it is.
    if (auto at = message.find("{0}"); at != std::string::npos)
        message.replace(at, 3, engine::Application::ProductName());
    ShowMessage("", message, std::string(GameManagerBase::STRING_YES), std::string(GameManagerBase::STRING_NO),
                nullptr, [](bool accepted) {
                    if (!accepted) return;
                    // The save has to come before the call that ends the application.
                    if (GameManagerBase* game = GameManagerBase::Instance()) game->SaveGame();
                    engine::Application::Quit();
                });
}

void IdleUI::HandleBackButton() {
    // The list of open popups chooses between asking and closing, while the closing itself goes by
    // the children of PopUpRoot.
    if (!IsPopupOpened()) {
        AskExit();
        return;
    }
    CloseLastActivePopUp(PopUpRoot.Get());
}
