/*
 * Ties the interface's C++ classes to the engine's reflection by name. A statement opens with a
 * type's string name, states its parent with Base where it has one, then pairs further strings
 * with member pointers through Field, Property and Method. RegisterUiTypes is the way in from
 * outside: it registers the engine's toolkits, then runs the five helpers of the unnamed
 * namespace. The shell helper goes first, which puts PopUp, Popup, PanelBase and IdleUI ahead of
 * the classes built on them. String and member pointer are independent, so renaming a C++ member
 * leaves its string as it was.
 */
#include "ui/UiTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderCodecs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "actors/MerchandBubble.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SlicedFilledImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "minigames/FishingSpot.h"
#include "monetisation/GiftConfirmPopup.h"
#include "monetisation/InteractionButtonRV.h"
#include "monetisation/PiggyBankButton.h"
#include "monetisation/PopUpAd.h"
#include "monetisation/PopUpPiggyBank.h"
#include "monetisation/ShopVIPConfirmPopup.h"
#include "ui/Arrow.h"
#include "ui/BarnHUD.h"
#include "ui/BarnHUDBar.h"
#include "ui/ButtonBike.h"
#include "ui/CollectConfirmPopup.h"
#include "ui/CustomButton.h"
#include "ui/DelayEnable.h"
#include "ui/FixedScrollRect.h"
#include "ui/FlySprite.h"
#include "ui/GameTip.h"
#include "ui/IdleUI.h"
#include "ui/InteractionButton.h"
#include "ui/InventoryCell.h"
#include "ui/LoadingSpinner.h"
#include "ui/LoadingView.h"
#include "ui/MapButton.h"
#include "world/Parcel.h"
#include "ui/MiniMapCell.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapSection.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/MiniMapVideoPanel.h"
#include "ui/VideoView.h"
#include "ui/WorldSelectorPicto.h"
#include "ui/WorldSelectorPictoNew.h"
#include "ui/MultipleSpriteRotation.h"
#include "engine/video/VideoFieldCodecs.h"
#include "engine/video/VideoTypes.h"
#include "ui/PanelBase.h"
#include "ui/PopUp.h"
#include "ui/PopUpInfo.h"
#include "ui/PopUpInfoVariant.h"
#include "ui/PopUpRecap.h"
#include "ui/PopUpSettings.h"
#include "ui/PopUpTravelInfo.h"
#include "ui/PoppingTextGain.h"
#include "ui/PopupRain.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/PopUpNewSkin.h"
#include "ui/PopupWorker.h"
#include "ui/RainbowOutline.h"
#include "ui/Rotator.h"
#include "ui/ScaleAnimObject.h"
#include "ui/SellConfirmPopup.h"
#include "ui/SetAsLastSibling.h"
#include "ui/ShopConfirmPopup.h"
#include "ui/ShopPanel.h"
#include "ui/ShopSkinConfirmPopup.h"
#include "ui/SkinShopView.h"
#include "ui/Spinner.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "ui/UIRaycaster.h"
#include "ui/UnlockSkinTuto.h"
#include "world/ToolBox.h"

namespace {

// Holds the bases that other helpers name: IdleUI for the controller, and Popup, PopUp and
// PanelBase for the screens. A new screen deriving from one of them can go in a later helper
// without disturbing the order of base before derived.
void RegisterShell() {
    using engine::Reflect;
    // A Field hands over a pointer straight to the data. IsClickable is a Property with a getter
    // and a setter instead, so a write made through it runs SetIsClickable rather than storing a
    // value directly. Init carries a list with the name of its argument, label; the other three
    // methods go without one.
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
    // Both entries are public references. The pointer event and the hit list are private working
    // state of Update, so a pointer to either could not be formed here.
    Reflect<UIRaycaster>("UIRaycaster")
        .Base<engine::Behaviour>()
        .Field("Raycaster", &UIRaycaster::Raycaster)
        .Field("EventSystem", &UIRaycaster::EventSystem);
    Reflect<GameTip>("GameTip").Base<engine::Behaviour>().Field("infoText", &GameTip::infoText);

    // PopUp and the Popup registered further down differ by one capital letter, yet they are
    // separate C++ types with separate entries. The strings must therefore be matched with their
    // case, and a class's own name does not tell which of the two it builds on.
    Reflect<PopUp>("PopUp").Base<engine::Behaviour>();
    // ClosePopup has one argument, listed as accepted, so a single entry can cover both answers.
    // The string Image names a field of this class, not the engine's image type.
    Reflect<PopUpInfo>("PopUpInfo")
        .Base<PopUp>()
        .Field("TitleText", &PopUpInfo::TitleText)
        .Field("Image", &PopUpInfo::Image)
        .Field("DescriptionText", &PopUpInfo::DescriptionText)
        .Field("DeclineButtonText", &PopUpInfo::DeclineButtonText)
        .Field("AcceptButtonText", &PopUpInfo::AcceptButtonText)
        .Field("DeclineButton", &PopUpInfo::DeclineButton)
        .Field("AcceptButton", &PopUpInfo::AcceptButton)
        .Field("BG", &PopUpInfo::BG)
        .Method("ClosePopup", &PopUpInfo::ClosePopup, {"accepted"});
    // The third level of a chain: this adds DefaultSprite to what PopUpInfo lists, and PopUpInfo
    // rests on PopUp. Inherited members are not repeated, so a change to one of those belongs in
    // the PopUpInfo statement.
    Reflect<PopUpInfoVariant>("PopUpInfoVariant")
        .Base<PopUpInfo>()
        .Field("DefaultSprite", &PopUpInfoVariant::DefaultSprite);
    // Open and Close are listed once for the family. PopupWorker, PopupRain and PopUpRecap name
    // Popup as their base and do not list the two again.
    Reflect<Popup>("Popup").Base<engine::Behaviour>().Method("Open", &Popup::Open).Method("Close", &Popup::Close);
    // LoadingView and the confirmation panels name this base and add no entries of their own, so
    // these two fields and two methods are what their statements bring in from the game's classes.
    // An entry added here concerns all of those panels at once.
    Reflect<PanelBase>("PanelBase")
        .Base<engine::Behaviour>()
        .Field("canvasGroup", &PanelBase::canvasGroup)
        .Field("showOriginAds", &PanelBase::showOriginAds)
        .Method("Show", &PanelBase::Show)
        .Method("Hide", &PanelBase::Hide);

    // UIController takes these entries through its Base, which is why PopUpRoot or
    // PoppingTextPrefab is absent from the controller's own long list. TogglePopping has one named
    // argument, on, while ToggleUI is listed without any.
    Reflect<IdleUI>("IdleUI")
        .Base<engine::Behaviour>()
        .Field("PopUpRoot", &IdleUI::PopUpRoot)
        .Field("PopUpInfoRoot", &IdleUI::PopUpInfoRoot)
        .Field("PopUpInfoPrefab", &IdleUI::PopUpInfoPrefab)
        .Field("CustomRatingPopUp", &IdleUI::CustomRatingPopUp)
        .Field("ParentPoppingTexts", &IdleUI::ParentPoppingTexts)
        .Field("FXBack", &IdleUI::FXBack)
        .Field("FXFront", &IdleUI::FXFront)
        .Field("LoadingBGImage", &IdleUI::LoadingBGImage)
        .Field("LoadingSplashImage", &IdleUI::LoadingSplashImage)
        .Field("LoadingText", &IdleUI::LoadingText)
        .Field("PoppingTextPrefab", &IdleUI::PoppingTextPrefab)
        .Field("PoppingTextPoolAmountPrewarmed", &IdleUI::PoppingTextPoolAmountPrewarmed)
        .Field("PoppingObjectsShouldPop", &IdleUI::PoppingObjectsShouldPop)
        .Method("ToggleUI", &IdleUI::ToggleUI)
        .Method("TogglePopping", &IdleUI::TogglePopping, {"on"});
}

// Names IdleUI as a base, so it belongs after RegisterShell in the call order. The controller's
// pool, bar tween, gauge list and _showGains flag are private run-time state; they cannot be named
// from here and stay out of the list.
void RegisterController() {
    using engine::Reflect;
    // Several fields share the name of their type, such as ToolBox, PopUpSettings and ShopPanel.
    // Qualified through the class, the name means the data member, not the type. The listed
    // methods have one overload apiece, so a plain member pointer is unambiguous; ShowSign,
    // TriggerRiddle, FlySprite and SpawnPoppingText have two and would need a cast to choose one.
    // OpenShopWithIndex is the one listed with an argument: 1 means the coin packs, which is what
    // GoToHCShop passes, and 2 the skins.
    Reflect<UIController>("UIController")
        .Base<IdleUI>()
        .Field("ToolBox", &UIController::ToolBox)
        .Field("FlySpritePrefab", &UIController::FlySpritePrefab)
        .Field("CanvasGroup", &UIController::CanvasGroup)
        .Field("GameScreen", &UIController::GameScreen)
        .Field("Header", &UIController::Header)
        .Field("BarnHUDRoot", &UIController::BarnHUDRoot)
        .Field("BarnHUDPrefab", &UIController::BarnHUDPrefab)
        .Field("MarchandGainPrefab", &UIController::MarchandGainPrefab)
        .Field("SpritesRoot", &UIController::SpritesRoot)
        .Field("ButtonRoot", &UIController::ButtonRoot)
        .Field("PopUpSettings", &UIController::PopUpSettings)
        .Field("PopUpTravel", &UIController::PopUpTravel)
        .Field("TravelTransitionImage", &UIController::TravelTransitionImage)
        .Field("PopUpPiggyBank", &UIController::PopUpPiggyBank)
        .Field("Buttons", &UIController::Buttons)
        .Field("UnlockSkinTuto", &UIController::UnlockSkinTuto)
        .Field("MiniGameScreen", &UIController::MiniGameScreen)
        .Field("MiniGameProgressBar", &UIController::MiniGameProgressBar)
        .Field("MiniGameButtonsRoot", &UIController::MiniGameButtonsRoot)
        .Field("MiniGameInteractionRVButton", &UIController::MiniGameInteractionRVButton)
        .Field("CloseMiniGameButton", &UIController::CloseMiniGameButton)
        .Field("MinigameText", &UIController::MinigameText)
        .Field("MinigameFillBar", &UIController::MinigameFillBar)
        .Field("PiggyBankButton", &UIController::PiggyBankButton)
        .Field("Sign", &UIController::Sign)
        .Field("SignRoot", &UIController::SignRoot)
        .Field("PopupWorker", &UIController::PopupWorker)
        .Field("Bubble", &UIController::Bubble)
        .Field("AdScreen", &UIController::AdScreen)
        .Field("PopupRain", &UIController::PopupRain)
        .Field("ShopPanel", &UIController::ShopPanel)
        .Field("ShopButton", &UIController::ShopButton)
        .Field("PopUpRecap", &UIController::PopUpRecap)
        .Field("BikeButton", &UIController::BikeButton)
        .Field("TapToSkipButton", &UIController::TapToSkipButton)
        .Field("sellConfirmPopup", &UIController::sellConfirmPopup)
        .Field("collectConfirmPopup", &UIController::collectConfirmPopup)
        .Field("giftConfirmPopup", &UIController::giftConfirmPopup)
        .Field("shopConfirmPopup", &UIController::shopConfirmPopup)
        .Field("shopSkinConfirmPopup", &UIController::shopSkinConfirmPopup)
        .Field("shopVIPConfirmPopup", &UIController::shopVIPConfirmPopup)
        .Field("skinShopView", &UIController::skinShopView)
        .Field("RiddleImage", &UIController::RiddleImage)
        .Field("RiddleSizeMin", &UIController::RiddleSizeMin)
        .Field("RiddleSizeMax", &UIController::RiddleSizeMax)
        .Field("RiddleTime", &UIController::RiddleTime)
        .Field("CoinText", &UIController::CoinText)
        .Field("ParcelText", &UIController::ParcelText)
        .Field("HCText", &UIController::HCText)
        .Field("CoinRoot", &UIController::CoinRoot)
        .Field("ParcelRoot", &UIController::ParcelRoot)
        .Field("HCRoot", &UIController::HCRoot)
        .Field("CoinSprite", &UIController::CoinSprite)
        .Field("HCSprite", &UIController::HCSprite)
        .Field("InventoryCellPrefab", &UIController::InventoryCellPrefab)
        .Field("InventoryContent", &UIController::InventoryContent)
        .Field("InventoryRoot", &UIController::InventoryRoot)
        .Field("InventoryScaleRoot", &UIController::InventoryScaleRoot)
        .Field("InventorySwapButton", &UIController::InventorySwapButton)
        .Field("InventorySwapButtonBaseRoot", &UIController::InventorySwapButtonBaseRoot)
        .Field("InventorySwapButtonBackRoot", &UIController::InventorySwapButtonBackRoot)
        .Field("SFTimer", &UIController::SFTimer)
        .Field("SFFillBar1", &UIController::SFFillBar1)
        .Field("SFFillBar2", &UIController::SFFillBar2)
        .Field("Pastille", &UIController::Pastille)
        .Method("OpenShopWithIndex", &UIController::OpenShopWithIndex, {"panelIdx"})
        .Method("GoToHCShop", &UIController::GoToHCShop)
        .Method("CloseShop", &UIController::CloseShop)
        .Method("OnClick_CloseMiniGame", &UIController::OnClick_CloseMiniGame)
        .Method("OpenSkinShop", &UIController::OpenSkinShop)
        .Method("CloseSkinShop", &UIController::CloseSkinShop)
        .Method("OpenPopUpSettings", &UIController::OpenPopUpSettings)
        .Method("OpenPiggyBankPopUp", &UIController::OpenPiggyBankPopUp)
        .Method("ToggleInventoryGains", &UIController::ToggleInventoryGains)
        .Method("IsShowingPopup", &UIController::IsShowingPopup);
}

// The interaction buttons keep base before derived within this function, so their order counts.
// The other widgets here rest directly on engine::Behaviour and name no game class as a base.
void RegisterHud() {
    using engine::Reflect;
    Reflect<InventoryCell>("InventoryCell")
        .Base<engine::Behaviour>()
        .Field("BaseRoot", &InventoryCell::BaseRoot)
        .Field("GainRoot", &InventoryCell::GainRoot)
        .Field("Data", &InventoryCell::Data)
        .Field("Picto", &InventoryCell::Picto)
        .Field("TotalBG", &InventoryCell::TotalBG)
        .Field("AmountText", &InventoryCell::AmountText)
        .Field("TotalGainText", &InventoryCell::TotalGainText)
        .Field("UnitGainText", &InventoryCell::UnitGainText);
    // This is the FlySprite class. UIController also has two methods called FlySprite that hide
    // the class inside its scope, which is why the controller's header writes ::FlySprite where
    // this line needs no qualifier.
    Reflect<FlySprite>("FlySprite").Base<engine::Behaviour>().Field("Image", &FlySprite::Image);
    Reflect<PoppingTextGain>("PoppingTextGain")
        .Base<engine::Behaviour>()
        .Field("TextAmount", &PoppingTextGain::TextAmount)
        .Field("Icon", &PoppingTextGain::Icon)
        .Field("Group", &PoppingTextGain::Group)
        .Field("CoinPicto", &PoppingTextGain::CoinPicto);
    // The gauge and its bars are separate entries: BarPrefab and BarRoot belong to the gauge,
    // while picto, amount and fill belong to BarnHUDBar below. A new element of a single bar
    // therefore goes on that second list.
    Reflect<BarnHUD>("BarnHUD")
        .Base<engine::Behaviour>()
        .Field("BarPrefab", &BarnHUD::BarPrefab)
        .Field("BarRoot", &BarnHUD::BarRoot);
    Reflect<BarnHUDBar>("BarnHUDBar")
        .Base<engine::Behaviour>()
        .Field("Picto", &BarnHUDBar::Picto)
        .Field("LockedRoot", &BarnHUDBar::LockedRoot)
        .Field("UnlockedRoot", &BarnHUDBar::UnlockedRoot)
        .Field("Amount", &BarnHUDBar::Amount)
        .Field("FillBar", &BarnHUDBar::FillBar);
    // ToolImage is listed on the base alone and covers InteractionButton and InteractionButtonRV,
    // which follow and name this class in Base. Repeating it on either would give one member two
    // entries.
    Reflect<InteractionButtonBase>("InteractionButtonBase")
        .Base<engine::Behaviour>()
        .Field("ToolImage", &InteractionButtonBase::ToolImage);
    // OnDown is listed on both derived buttons and not on the base, so a further kind of
    // interaction button needs an entry of its own for it.
    Reflect<InteractionButton>("InteractionButton")
        .Base<InteractionButtonBase>()
        .Field("CropImage", &InteractionButton::CropImage)
        .Field("OfflineTextRoot", &InteractionButton::OfflineTextRoot)
        .Field("OfflineText", &InteractionButton::OfflineText)
        .Field("UnlimitedRoot", &InteractionButton::UnlimitedRoot)
        .Method("OnDown", &InteractionButton::OnDown);
    // HCRoot is this button's own member. UIController lists a field under the same string, but
    // the two sit in statements of unrelated types, so changing one leaves the other alone.
    Reflect<InteractionButtonRV>("InteractionButtonRV")
        .Base<InteractionButtonBase>()
        .Field("TimeText", &InteractionButtonRV::TimeText)
        .Field("RVIconRoot", &InteractionButtonRV::RVIconRoot)
        .Field("FreeIconRoot", &InteractionButtonRV::FreeIconRoot)
        .Field("AdRoot", &InteractionButtonRV::AdRoot)
        .Field("HCRoot", &InteractionButtonRV::HCRoot)
        .Field("HCAmountText", &InteractionButtonRV::HCAmountText)
        .Method("OnDown", &InteractionButtonRV::OnDown);
    Reflect<ButtonBike>("ButtonBike")
        .Base<engine::Behaviour>()
        .Field("PictoImage", &ButtonBike::PictoImage)
        .Field("MountPicto", &ButtonBike::MountPicto)
        .Field("UnMountPicto", &ButtonBike::UnMountPicto)
        .Method("OnBikeButtonClicked", &ButtonBike::OnBikeButtonClicked);
}

// Popup, PopUp and PanelBase come from RegisterShell. No class registered in this function is the
// base of another one in it, so the statements do not depend on each other through Base.
void RegisterScreens() {
    using engine::Reflect;
    // A bare entry: a name and a base, with no members. It makes the type known by its string and
    // nothing more; a field added to such a class stays unlisted until a Field line is written
    // here. The other one-line entries without Field or Method work the same way.
    Reflect<TutoManager>("TutoManager").Base<engine::Behaviour>();
    Reflect<MiniMapController>("MiniMapController")
        .Base<engine::Behaviour>()
        .Field("Sections", &MiniMapController::Sections)
        .Field("MiniMapPreset", &MiniMapController::MiniMapPreset)
        .Field("EndTravelingPreset", &MiniMapController::EndTravelingPreset)
        .Field("MiniMapCam", &MiniMapController::MiniMapCam)
        .Field("HUD", &MiniMapController::HUD)
        .Field("ScrollingSpeed", &MiniMapController::ScrollingSpeed)
        .Field("Bounds", &MiniMapController::Bounds)
        .Field("MiniMapWorldButtonsRoot", &MiniMapController::MiniMapWorldButtonsRoot)
        .Field("WorldButtonPrefab", &MiniMapController::WorldButtonPrefab);
    Reflect<MiniMapSection>("MiniMapSection")
        .Base<engine::Behaviour>()
        .Field("TravelButton", &MiniMapSection::TravelButton)
        .Field("ShopBuyPanelButton", &MiniMapSection::ShopBuyPanelButton)
        .Field("BuysImages", &MiniMapSection::BuysImages);
    Reflect<MiniMapCell>("MiniMapCell")
        .Base<engine::Behaviour>()
        .Field("IconSprite", &MiniMapCell::IconSprite)
        .Field("BGRenderer", &MiniMapCell::BGRenderer)
        .Field("BorderQuad", &MiniMapCell::BorderQuad)
        .Field("CoinSprite", &MiniMapCell::CoinSprite)
        .Field("BoatSprite", &MiniMapCell::BoatSprite)
        .Field("BarnSprite", &MiniMapCell::BarnSprite)
        .Field("FishermanSprite", &MiniMapCell::FishermanSprite)
        .Field("Parcel", &MiniMapCell::Parcel)
        .Field("POI", &MiniMapCell::POI)
        .Field("GroundColor", &MiniMapCell::GroundColor)
        .Field("BlinkColor", &MiniMapCell::BlinkColor);
    Reflect<MapButton>("MapButton").Base<engine::Behaviour>().Field("redPoint", &MapButton::redPoint);
    // Resembles WorldSelectorPictoNew below, but the two are not linked by Base. Five strings
    // appear in both statements and redPoint in this one alone, so a member wanted on both has to
    // be added twice.
    Reflect<WorldSelectorPicto>("WorldSelectorPicto")
        .Base<engine::Behaviour>()
        .Field("Background", &WorldSelectorPicto::Background)
        .Field("Picto", &WorldSelectorPicto::Picto)
        .Field("SelectedOutline", &WorldSelectorPicto::SelectedOutline)
        .Field("LockImage", &WorldSelectorPicto::LockImage)
        .Field("redPoint", &WorldSelectorPicto::redPoint)
        .Field("Index", &WorldSelectorPicto::Index);
    Reflect<LoadingView>("LoadingView").Base<PanelBase>();
    // Lists the two video screens as fields, while the players, titles and clips are listed on
    // those screens themselves.
    Reflect<MiniMapVideoManager>("MiniMapVideoManager")
        .Base<engine::Behaviour>()
        .Field("miniMapVideoPanel", &MiniMapVideoManager::miniMapVideoPanel)
        .Field("videoView", &MiniMapVideoManager::videoView);
    // MiniMapVideoPanel repeats five of these six names; unlockText is the one found here alone.
    // The classes share no base but engine::Behaviour, so a change meant for both has to be made
    // in both lists by hand.
    Reflect<VideoView>("VideoView")
        .Base<engine::Behaviour>()
        .Field("closeBtn", &VideoView::closeBtn)
        .Field("titleText", &VideoView::titleText)
        .Field("unlockText", &VideoView::unlockText)
        .Field("titles", &VideoView::titles)
        .Field("videoPlayer", &VideoView::videoPlayer)
        .Field("videoClips", &VideoView::videoClips);
    Reflect<WorldSelectorPictoNew>("WorldSelectorPictoNew")
        .Base<engine::Behaviour>()
        .Field("Background", &WorldSelectorPictoNew::Background)
        .Field("Picto", &WorldSelectorPictoNew::Picto)
        .Field("SelectedOutline", &WorldSelectorPictoNew::SelectedOutline)
        .Field("LockImage", &WorldSelectorPictoNew::LockImage)
        .Field("Index", &WorldSelectorPictoNew::Index);
    Reflect<MiniMapVideoPanel>("MiniMapVideoPanel")
        .Base<engine::Behaviour>()
        .Field("closeBtn", &MiniMapVideoPanel::closeBtn)
        .Field("titleText", &MiniMapVideoPanel::titleText)
        .Field("titles", &MiniMapVideoPanel::titles)
        .Field("videoPlayer", &MiniMapVideoPanel::videoPlayer)
        .Field("videoClips", &MiniMapVideoPanel::videoClips);
    // Based on engine::Behaviour and not on PanelBase, despite the word in its name, so Show, Hide
    // and canvasGroup do not come with it.
    Reflect<ShopPanel>("ShopPanel").Base<engine::Behaviour>();
    // The upgrade and skin handlers list an index argument, so one entry can serve many lines.
    // OnCloseButtonClicked lists none, and it is a separate entry from the Close that comes with
    // Popup.
    Reflect<PopupWorker>("PopupWorker")
        .Base<Popup>()
        .Field("Lines", &PopupWorker::Lines)
        .Field("CloseButton", &PopupWorker::CloseButton)
        .Field("Panel", &PopupWorker::Panel)
        .Method("RefreshLinesVisuals", &PopupWorker::RefreshLinesVisuals)
        .Method("OnUpgradeButtonClicked", &PopupWorker::OnUpgradeButtonClicked, {"index"})
        .Method("OnSkinButtonClicked", &PopupWorker::OnSkinButtonClicked, {"index"})
        .Method("OnCloseButtonClicked", &PopupWorker::OnCloseButtonClicked);
    // The type is nested, so C++ writes BarnUpgradeLine::ColorPair while the registered string
    // uses a dot. It has no Base, and it stands ahead of BarnUpgradeLine so that the inner type is
    // known first.
    Reflect<BarnUpgradeLine::ColorPair>("BarnUpgradeLine.ColorPair")
        .Field("Background", &BarnUpgradeLine::ColorPair::Background)
        .Field("PlayButton", &BarnUpgradeLine::ColorPair::PlayButton);
    // The capital K in OnSKinButtonClicked is the spelling of both the method and the string, so
    // whatever refers to it by name has to spell it that way. PopupWorker's OnSkinButtonClicked is
    // a different method on a different class.
    Reflect<BarnUpgradeLine>("BarnUpgradeLine")
        .Base<engine::Behaviour>()
        .Field("Title", &BarnUpgradeLine::Title)
        .Field("CostText", &BarnUpgradeLine::CostText)
        .Field("LevelText", &BarnUpgradeLine::LevelText)
        .Field("ButtonText", &BarnUpgradeLine::ButtonText)
        .Field("CropUpgradeText", &BarnUpgradeLine::CropUpgradeText)
        .Field("CropIcon", &BarnUpgradeLine::CropIcon)
        .Field("UpgradeLineIcon", &BarnUpgradeLine::UpgradeLineIcon)
        .Field("Crop", &BarnUpgradeLine::Crop)
        .Field("MaxedText", &BarnUpgradeLine::MaxedText)
        .Field("Background", &BarnUpgradeLine::Background)
        .Field("PlayIcon", &BarnUpgradeLine::PlayIcon)
        .Field("UnlockColor", &BarnUpgradeLine::UnlockColor)
        .Field("UpgradeColor", &BarnUpgradeLine::UpgradeColor)
        .Field("GrayedButtonColor", &BarnUpgradeLine::GrayedButtonColor)
        .Field("AdGateColors", &BarnUpgradeLine::AdGateColors)
        .Field("AdGateNoAdColors", &BarnUpgradeLine::AdGateNoAdColors)
        .Field("PopupBackgroundColor", &BarnUpgradeLine::PopupBackgroundColor)
        .Field("PopupLockedBackgroundColor", &BarnUpgradeLine::PopupLockedBackgroundColor)
        .Field("PictoLockedColor", &BarnUpgradeLine::PictoLockedColor)
        .Field("HCGainRoot", &BarnUpgradeLine::HCGainRoot)
        .Field("HCGainText", &BarnUpgradeLine::HCGainText)
        .Field("UpgradeButton", &BarnUpgradeLine::UpgradeButton)
        .Field("PriceRoot", &BarnUpgradeLine::PriceRoot)
        .Field("SkinButtonRoot", &BarnUpgradeLine::SkinButtonRoot)
        .Field("SkinButton", &BarnUpgradeLine::SkinButton)
        .Method("OnButtonClicked", &BarnUpgradeLine::OnButtonClicked)
        .Method("OnSKinButtonClicked", &BarnUpgradeLine::OnSKinButtonClicked);
    // Based on neither PopUp nor Popup, whatever the name suggests. PopUpTravelInfo, PopUpAd and
    // PopUpPiggyBank are the same in this, so Open and Close are not among the names they are
    // registered with.
    Reflect<PopUpNewSkin>("PopUpNewSkin").Base<engine::Behaviour>();
    // Open and Close come with Popup; this list holds what the class adds, with the handler of its
    // button as the one method.
    Reflect<PopupRain>("PopupRain")
        .Base<Popup>()
        .Field("buttonRoot", &PopupRain::buttonRoot)
        .Field("Button", &PopupRain::Button)
        .Field("Message", &PopupRain::Message)
        .Field("HCGainText", &PopupRain::HCGainText)
        .Method("OnLetsGrowButtonClicked", &PopupRain::OnLetsGrowButtonClicked);
    // The base is Popup here and PopUp on the next line, though both class names begin with PopUp.
    // Copying one line to make the other would bring the wrong base along.
    Reflect<PopUpRecap>("PopUpRecap").Base<Popup>();
    Reflect<PopUpSettings>("PopUpSettings").Base<PopUp>();
    Reflect<PopUpTravelInfo>("PopUpTravelInfo")
        .Base<engine::Behaviour>()
        .Field("VisualRoot", &PopUpTravelInfo::VisualRoot)
        .Field("MessageText", &PopUpTravelInfo::MessageText);
    Reflect<SkinShopView>("SkinShopView").Base<engine::Behaviour>();
    Reflect<UnlockSkinTuto>("UnlockSkinTuto").Base<engine::Behaviour>();
    // The six confirmation panels have matching fields on UIController that begin in lower case:
    // sellConfirmPopup is the field, SellConfirmPopup the type. A new panel of this kind needs a
    // line here and, to be reachable by name on the controller, a Field line in
    // RegisterController.
    Reflect<SellConfirmPopup>("SellConfirmPopup").Base<PanelBase>();
    Reflect<CollectConfirmPopup>("CollectConfirmPopup").Base<PanelBase>();
    Reflect<ShopConfirmPopup>("ShopConfirmPopup").Base<PanelBase>();
    Reflect<ShopSkinConfirmPopup>("ShopSkinConfirmPopup").Base<PanelBase>();
    Reflect<ShopVIPConfirmPopup>("ShopVIPConfirmPopup").Base<PanelBase>();
    Reflect<GiftConfirmPopup>("GiftConfirmPopup").Base<PanelBase>();
    Reflect<PopUpAd>("PopUpAd").Base<engine::Behaviour>();
    // OnClick is this class's own method. CustomButton has an entry under the same string, but
    // neither class is the other's base, so the two stay apart.
    Reflect<PiggyBankButton>("PiggyBankButton")
        .Base<engine::Behaviour>()
        .Field("FullRoot", &PiggyBankButton::FullRoot)
        .Field("FillImage", &PiggyBankButton::FillImage)
        .Field("PictoRoot", &PiggyBankButton::PictoRoot)
        .Field("Shine", &PiggyBankButton::Shine)
        .Field("FillRoot", &PiggyBankButton::FillRoot)
        .Method("OnClick", &PiggyBankButton::OnClick);
    Reflect<PopUpPiggyBank>("PopUpPiggyBank").Base<engine::Behaviour>().Field("VisualRoot", &PopUpPiggyBank::VisualRoot);
}

// These behaviours rest on engine::Behaviour, apart from FixedScrollRect, whose base is the
// engine's ScrollRect. None of them needs a base from another helper.
void RegisterSmallWidgets() {
    using engine::Reflect;
    // Spinner and LoadingSpinner are unrelated types with different strings for their speed,
    // RotationSpeed here and RotSpeed on the next line, so data written for one does not fit the
    // other by name.
    Reflect<Spinner>("Spinner").Base<engine::Behaviour>().Field("RotationSpeed", &Spinner::RotationSpeed);
    Reflect<LoadingSpinner>("LoadingSpinner").Base<engine::Behaviour>().Field("RotSpeed", &LoadingSpinner::RotSpeed);
    // Base has two meanings in this statement: the call states the parent class, while the string
    // names a data member of Rotator.
    Reflect<Rotator>("Rotator")
        .Base<engine::Behaviour>()
        .Field("Speed", &Rotator::Speed)
        .Field("Axis", &Rotator::Axis)
        .Field("Base", &Rotator::Base);
    Reflect<MultipleSpriteRotation>("MultipleSpriteRotation")
        .Base<engine::Behaviour>()
        .Field("RTs", &MultipleSpriteRotation::RTs)
        .Field("Speed", &MultipleSpriteRotation::Speed)
        .Field("SpeedFactor", &MultipleSpriteRotation::SpeedFactor);
    // The strings keep the case of their members, a capital in AnimScale and none in duration.
    Reflect<ScaleAnimObject>("ScaleAnimObject")
        .Base<engine::Behaviour>()
        .Field("AnimScale", &ScaleAnimObject::AnimScale)
        .Field("duration", &ScaleAnimObject::duration);
    Reflect<Arrow>("Arrow").Base<engine::Behaviour>();
    // The string Behaviour names a field, although the engine's base class has that name too;
    // qualified with DelayEnable, the pointer means the field. The minimum and maximum delays are
    // independent entries, and nothing in this statement puts them in order.
    Reflect<DelayEnable>("DelayEnable")
        .Base<engine::Behaviour>()
        .Field("Behaviour", &DelayEnable::Behaviour)
        .Field("MinDelayBeforeEnable", &DelayEnable::MinDelayBeforeEnable)
        .Field("MaxDelayBeforeEnable", &DelayEnable::MaxDelayBeforeEnable);
    Reflect<RainbowOutline>("RainbowOutline")
        .Base<engine::Behaviour>()
        .Field("MR", &RainbowOutline::MR)
        .Field("Speed", &RainbowOutline::Speed);
    Reflect<SetAsLastSibling>("SetAsLastSibling").Base<engine::Behaviour>();
    // Adds MainScroll to whatever the engine lists for its scroll rect, so the ordinary scrolling
    // members are not repeated here.
    Reflect<FixedScrollRect>("FixedScrollRect").Base<engine::ScrollRect>().Field("MainScroll", &FixedScrollRect::MainScroll);
}

}  // namespace

// The qualifier on the first call is essential: the engine has a function of this same name, and
// an unqualified call would mean this function and recurse without end. Engine types go first, so
// that the toolkit's classes are registered before game classes name them as bases.
void RegisterUiTypes() {
    // The toolkit the screens are made of.
    engine::RegisterUiTypes();
    engine::RegisterAnimationTypes();
    // The world previews play on the video stand-in.
    engine::RegisterVideoTypes();
    // RegisterShell has to stay ahead of RegisterController, which names IdleUI, and of
    // RegisterScreens, which names Popup, PopUp and PanelBase. RegisterHud and
    // RegisterSmallWidgets use no base from the other helpers, so their places are free in that
    // respect.
    RegisterShell();
    RegisterController();
    RegisterHud();
    RegisterScreens();
    // Including a header registers nothing by itself. A new interface class becomes known by name
    // once one of these helpers holds a statement for it, and a new helper has to be called from
    // here.
    RegisterSmallWidgets();
}
