/*
 * Steps the player through a short sequence: LaunchTuto places the copied button and the hand,
 * shows a popup and freezes the player; the popup's answer reveals both and starts the hand
 * moving; pressing the copied button closes the lesson and opens the shop. Close undoes what
 * LaunchTuto set up, so the freeze lasts across the whole sequence. Callbacks hold a Ref and look
 * the object up again when they run.
 */
#include "ui/UnlockSkinTuto.h"

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/log/Log.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/CustomButton.h"
#include "ui/IdleUI.h"
#include "ui/UIController.h"
#include "ui/localization/LocalizationManager.h"

namespace {
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}
template <class T>
void SetObjectActive(const engine::Ref<T>& c, bool active) {
    if (T* t = c.Get()) t->gameObject()->SetActive(active);
}
// Without a localization manager the key itself is returned, so the popup still has text.
std::string Localize(const std::string& key) {
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}
PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}
}  // namespace

void UnlockSkinTuto::Awake() {
    engine::Ref<UnlockSkinTuto> self(this);
    if (engine::GameObject* shop = ShopButton.Get())
        if (auto* button = shop->GetComponent<CustomButton>())
            button->OnButtonClicked.Subscribe(this, [self] {
                if (UnlockSkinTuto* t = self.Get()) t->OnFakeShopButtonClicked();
            });
}

void UnlockSkinTuto::LaunchTuto() {
    // The look-alike stands where the HUD's shop button is on this screen.
    if (UIController* ui = UIController::Instance())
        if (engine::GameObject* real = ui->ShopButton.Get()) {
            // Read once per launch: the copy and the hand do not follow the real button if it
            // moves later.
            const engine::Vector3 at = real->transform()->Position();
            if (engine::GameObject* fake = ShopButton.Get()) fake->transform()->SetPosition(at);
            if (engine::RectTransform* root = HandRootRT.Get()) root->transform()->SetPosition(at);
        }
    // Both stay hidden until OnPopupAnswered, so the copied button can't be pressed while the
    // message is waiting.
    SetActive(ShopButton, false);
    SetObjectActive(HandRootRT, false);
    engine::Ref<UnlockSkinTuto> self(this);
    // The callback ignores its bool, so whichever answer comes back moves the lesson on.
    if (IdleUI* ui = IdleUI::Instance())
        ui->ShowMessage("", Localize(MesssageLoc), Localize("Great"), "", PopupSprite, [self](bool) {
            if (UnlockSkinTuto* t = self.Get()) t->OnPopupAnswered();
        });
    if (PlayerController* player = Player()) player->FreezePlayer(false);
    SetActive(VisualRoot, true);
}

void UnlockSkinTuto::OnPopupAnswered() {
    engine::Log::Info("Popup Clicked");
    // Stops a loop left from an earlier answer, so two tweens never drive the same hand.
    _handMotion.Kill();
    // Y is put back to -100 before the tween is made, since a killed loop may have left the hand
    // partway down. Each pass then runs from -100 to -250 in 0.8 s and jumps back; x is kept.
    if (engine::RectTransform* hand = HandRT.Get()) {
        // The finger dips toward the button again and again.
        hand->transform()->SetLocalPosition(engine::Vector3(hand->transform()->LocalPosition().x, -100, 0));
        _handMotion = engine::TransformTweens::LocalMoveY(hand->transform(), -250, 0.8f)
                          .SetEase(engine::Ease::InQuad)
                          .SetLoops(-1, engine::LoopType::Restart)
                          .SetUpdate(true)
                          .SetLink(gameObject());
    }
    SetObjectActive(HandRootRT, true);
    SetActive(ShopButton, true);
}

void UnlockSkinTuto::Close() {
    _handMotion.Kill();
    if (PlayerController* player = Player()) player->UnFreeze();
    SetActive(VisualRoot, false);
}

void UnlockSkinTuto::OnFakeShopButtonClicked() {
    // Closing comes first, so the player is unfrozen before being handed to the shop.
    Close();
    if (UIController* ui = UIController::Instance()) ui->OpenShop(2, Player());
}
