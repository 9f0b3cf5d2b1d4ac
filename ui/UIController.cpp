#include "ui/UIController.h"

#include "core/DeferredCalls.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/PopUpPiggyBank.h"
#include "ui/MiniMapController.h"
#include "ui/PopupWorker.h"
#include "ui/ShopPanel.h"
#include "world/FieldSign.h"

UIController* UIController::Instance() {
    if (!_instance) _instance = engine::SceneManager::Instance().FindObjectOfType<UIController>(true);
    return _instance;
}

void UIController::Awake() {
    IdleUI::Awake();
    _instance = this;
}

void UIController::OnDestroy() {
    IdleUI::OnDestroy();
    if (_instance == this) _instance = nullptr;
}

void UIController::FlyCrop(const std::shared_ptr<CropData>&, const engine::Vector3&, float duration, float delay, bool,
                           bool, std::function<void()> onComplete) {
    if (!onComplete) return;
    DeferredCalls::InvokeAfterRealtime(this, delay + duration, std::move(onComplete));
}

FieldSign* UIController::ShowSign(Field& field) {
    if (!Sign.IsSet()) return nullptr;
    engine::GameObject* go = Sign.Instantiate(SignRoot.Get());
    FieldSign* sign = go ? go->GetComponent<FieldSign>() : nullptr;
    if (!sign) {
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    sign->Init(field);
    return sign;
}

void UIController::ClearFieldsSigns() {
    engine::Transform* root = SignRoot.Get();
    if (!root) return;
    for (engine::Transform* child : root->Children()) engine::Object::Destroy(child->gameObject());
}

bool UIController::IsShowingPopup() const {
    // The other popups' flags join as their popups come.
    if (ShopPanel::IsOpened()) return true;
    if (const ::PopupWorker* worker = PopupWorker.Get(); worker && worker->IsOpened()) return true;
    if (const ::PopUpPiggyBank* piggyBank = PopUpPiggyBank.Get(); piggyBank && piggyBank->IsOpened()) return true;
    const MiniMapController* map = MiniMapController::Instance();
    return map && map->gameObject()->activeInHierarchy();
}

// ---- added by the actors work ----
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/ui/EventSystem.h"
#include "world/ToolBox.h"

void UIController::ProposeTool(engine::Object* detectable, int toolIndex) {
    if (!detectable || toolIndex < 0) return;
    GameController* game = GameController::Instance();
    if (PlayerController* player = game ? game->Player.Get() : nullptr) player->TakeTool(toolIndex);
}

void UIController::Hidetool() {
    if (::ToolBox* tools = ToolBox.Get()) tools->HideTools();
}

bool UIController::IsPointerOverUIObject() {
    const engine::EventSystem* events = engine::EventSystem::current();
    return events && events->IsPointerOverGameObject();
}
// ---- end of the actors work ----
