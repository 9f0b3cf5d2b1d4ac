#include "ui/UiTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CustomButton.h"
#include "ui/UIRaycaster.h"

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
}
