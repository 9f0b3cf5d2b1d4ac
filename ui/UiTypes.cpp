#include "ui/UiTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "monetisation/PopUpPiggyBank.h"
#include "ui/CustomButton.h"
#include "ui/IdleUI.h"
#include "ui/MiniMapController.h"
#include "ui/PopupWorker.h"
#include "ui/ShopPanel.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "actors/MerchandBubble.h"  // added by the actors work
#include "ui/UIRaycaster.h"
#include "world/ToolBox.h"

void RegisterUiTypes() {
    using engine::Reflect;
    Reflect<CustomButton>("CustomButton")
        .Base<engine::Behaviour>()
        .Field("RefreshColors", &CustomButton::RefreshColors)
        .Field("LabelText", &CustomButton::LabelText)
        .Field("imagesToDeActivate", &CustomButton::imagesToDeActivate)
        .Field("ButtonImage", &CustomButton::ButtonImage)
        .Property("IsClickable", &CustomButton::IsClickable, &CustomButton::SetIsClickable)
        .Field("ActiveColor", &CustomButton::ActiveColor)
        .Field("UnactiveColor", &CustomButton::UnactiveColor)
        .Field("ButtonTextActiveColor", &CustomButton::ButtonTextActiveColor)
        .Field("ButtonTextInactiveColor", &CustomButton::ButtonTextInactiveColor)
        .Field("ActiveBevelColor", &CustomButton::ActiveBevelColor)
        .Field("UnactiveBevelColor", &CustomButton::UnactiveBevelColor)
        .Method("Init", &CustomButton::Init, {"label"})
        .Method("Refresh", &CustomButton::Refresh)
        .Method("OnClick", &CustomButton::OnClick)
        .Method("OnButtonDown", &CustomButton::OnButtonDown);
    Reflect<UIRaycaster>("UIRaycaster")
        .Base<engine::Behaviour>()
        .Field("Raycaster", &UIRaycaster::Raycaster)
        .Field("EventSystem", &UIRaycaster::EventSystem);

    Reflect<IdleUI>("IdleUI").Base<engine::Behaviour>();
    Reflect<UIController>("UIController")
        .Base<IdleUI>()
        .Field("ToolBox", &UIController::ToolBox)
        .Field("MarchandGainPrefab", &UIController::MarchandGainPrefab)
        .Field("SpritesRoot", &UIController::SpritesRoot)
        .Field("ButtonRoot", &UIController::ButtonRoot)
        .Field("PopUpPiggyBank", &UIController::PopUpPiggyBank)
        .Field("PopupWorker", &UIController::PopupWorker)
        .Field("Sign", &UIController::Sign)
        .Field("SignRoot", &UIController::SignRoot)
        .Field("CoinSprite", &UIController::CoinSprite)
        .Field("Bubble", &UIController::Bubble);  // added by the actors work
    Reflect<TutoManager>("TutoManager").Base<engine::Behaviour>();
    Reflect<MiniMapController>("MiniMapController").Base<engine::Behaviour>();
    Reflect<ShopPanel>("ShopPanel").Base<engine::Behaviour>();
    Reflect<Popup>("Popup").Base<engine::Behaviour>();
    Reflect<PopupWorker>("PopupWorker").Base<Popup>();
    Reflect<PopUpPiggyBank>("PopUpPiggyBank").Base<engine::Behaviour>().Field("VisualRoot", &PopUpPiggyBank::VisualRoot);
}
