/*
 * Ties the interface components to scene data in two steps. The first part gives their enums,
 * padding and colour blocks a JSON form: a string, an array and an object. The second is one
 * function that registers the components under "Engine." names, with the base class and the keys
 * of each. A plain member is bound by its pointer, while a value kept behind a getter and setter
 * is bound through that pair. Bases are registered ahead of the classes built on them. The strings
 * are the data format, so changing one changes which data it matches.
 */
#include "engine/ui/UiTypes.h"

#include "engine/json/MathJson.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderCodecs.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ColorPicker.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/MeshEffects.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SlicedFilledImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

// Each table is searched in both directions, and when nothing matches the library takes the first
// pair without an error. The first entry is therefore also the fallback: "sliced" read as an
// ImageType gives Simple, because case matters, and a number read as a RenderMode gives
// ScreenSpaceOverlay. An enumerator added without a pair here would be written as the first string
// and come back as the first value. Reordering the later pairs changes nothing, but moving another
// one to the front changes the fallback. The macros stand in this namespace so that the library
// can find the conversions from the enum's type.
NLOHMANN_JSON_SERIALIZE_ENUM(RenderMode, {{RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                                         {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                                         {RenderMode::WorldSpace, "WorldSpace"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ScaleMode, {{ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                                         {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ScreenMatchMode, {{ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
                                               {ScreenMatchMode::Expand, "Expand"},
                                               {ScreenMatchMode::Shrink, "Shrink"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ImageType, {{ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"}})
NLOHMANN_JSON_SERIALIZE_ENUM(FillMethod, {{FillMethod::Horizontal, "Horizontal"},
                                          {FillMethod::Vertical, "Vertical"},
                                          {FillMethod::Radial90, "Radial90"},
                                          {FillMethod::Radial180, "Radial180"},
                                          {FillMethod::Radial360, "Radial360"}})
NLOHMANN_JSON_SERIALIZE_ENUM(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                                          {TextAnchor::UpperCenter, "UpperCenter"},
                                          {TextAnchor::UpperRight, "UpperRight"},
                                          {TextAnchor::MiddleLeft, "MiddleLeft"},
                                          {TextAnchor::MiddleCenter, "MiddleCenter"},
                                          {TextAnchor::MiddleRight, "MiddleRight"},
                                          {TextAnchor::LowerLeft, "LowerLeft"},
                                          {TextAnchor::LowerCenter, "LowerCenter"},
                                          {TextAnchor::LowerRight, "LowerRight"}})
NLOHMANN_JSON_SERIALIZE_ENUM(HorizontalWrapMode, {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}})
NLOHMANN_JSON_SERIALIZE_ENUM(VerticalWrapMode, {{VerticalWrapMode::Truncate, "Truncate"}, {VerticalWrapMode::Overflow, "Overflow"}})
NLOHMANN_JSON_SERIALIZE_ENUM(SelectableTransition, {{SelectableTransition::None, "None"}, {SelectableTransition::ColorTint, "ColorTint"}})
NLOHMANN_JSON_SERIALIZE_ENUM(InputContentType, {{InputContentType::Standard, "Standard"},
                                                {InputContentType::IntegerNumber, "IntegerNumber"},
                                                {InputContentType::DecimalNumber, "DecimalNumber"},
                                                {InputContentType::Password, "Password"}})
NLOHMANN_JSON_SERIALIZE_ENUM(ScrollMovementType, {{ScrollMovementType::Unrestricted, "Unrestricted"},
                                                  {ScrollMovementType::Elastic, "Elastic"},
                                                  {ScrollMovementType::Clamped, "Clamped"}})
NLOHMANN_JSON_SERIALIZE_ENUM(SlicedFillDirection, {{SlicedFillDirection::Right, "Right"},
                                                   {SlicedFillDirection::Left, "Left"},
                                                   {SlicedFillDirection::Up, "Up"},
                                                   {SlicedFillDirection::Down, "Down"}})
NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Corner, {{GridLayoutGroup::Corner::UpperLeft, "UpperLeft"},
                                                       {GridLayoutGroup::Corner::UpperRight, "UpperRight"},
                                                       {GridLayoutGroup::Corner::LowerLeft, "LowerLeft"},
                                                       {GridLayoutGroup::Corner::LowerRight, "LowerRight"}})
NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Axis, {{GridLayoutGroup::Axis::Horizontal, "Horizontal"},
                                                     {GridLayoutGroup::Axis::Vertical, "Vertical"}})
NLOHMANN_JSON_SERIALIZE_ENUM(GridLayoutGroup::Constraint, {{GridLayoutGroup::Constraint::Flexible, "Flexible"},
                                                           {GridLayoutGroup::Constraint::FixedColumnCount, "FixedColumnCount"},
                                                           {GridLayoutGroup::Constraint::FixedRowCount, "FixedRowCount"}})

// Padding as [left, right, top, bottom]; colour blocks by their members' names.
inline void to_json(Json& j, const RectOffset& r) { j = Json::array({r.Left, r.Right, r.Top, r.Bottom}); }
// The position alone gives a number its meaning: [4, 8, 2, 6] reads as Left 4, Right 8, Top 2,
// Bottom 6. at() throws when the element is missing or the value is not an array, while a fifth
// element is ignored. Members are filled one by one, so an array of three throws only after Left,
// Right and Top have taken their new numbers.
inline void from_json(const Json& j, RectOffset& r) {
    r.Left = j.at(0).get<int>();
    r.Right = j.at(1).get<int>();
    r.Top = j.at(2).get<int>();
    r.Bottom = j.at(3).get<int>();
}
// All five values are written, even those equal to their defaults, so saved data keeps its look if
// the defaults in ColorBlock change later.
inline void to_json(Json& j, const ColorBlock& c) {
    j = Json{{"NormalColor", c.NormalColor},   {"HighlightedColor", c.HighlightedColor},
             {"PressedColor", c.PressedColor}, {"DisabledColor", c.DisabledColor},
             {"ColorMultiplier", c.ColorMultiplier}};
}
// A key may be left out: an object holding only "PressedColor" sets that colour and gives the
// other four values their defaults. JSON that is not an object makes value() throw. The keys must
// match those in to_json above, or a saved value would quietly read back as its default.
inline void from_json(const Json& j, ColorBlock& c) {
    // A fresh block supplies the fallbacks, so the defaults are kept in ColorBlock alone. What c
    // held before is overwritten, not used as a fallback.
    ColorBlock d;
    c.NormalColor = j.value("NormalColor", d.NormalColor);
    c.HighlightedColor = j.value("HighlightedColor", d.HighlightedColor);
    c.PressedColor = j.value("PressedColor", d.PressedColor);
    c.DisabledColor = j.value("DisabledColor", d.DisabledColor);
    c.ColorMultiplier = j.value("ColorMultiplier", d.ColorMultiplier);
}

// The first call does the work and later ones return at once. The flag is set before the
// registrations, so a call that comes back here while they run returns too instead of registering
// twice. A new component needs an entry of its own, placed after its base.
void RegisterUiTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Scene and render types go in first. The chains below start from Component and Behaviour,
    // which this function uses as bases but does not register itself.
    RegisterSceneTypes();
    RegisterRenderTypes();

    // The five values are bound through accessors, so a value from the data goes through the same
    // setter that code calls. Turning one into a Field would bypass that setter.
    Reflect<RectTransform>("Engine.RectTransform")
        .Base<Component>()
        .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
    // Adds no keys of its own, but it is the base named by most of the entries below, so it has to
    // come before them.
    Reflect<UiBehaviour>("Engine.UiBehaviour").Base<Behaviour>();

    // These values feed the layers of UiTree: SortingOrder places a layer among the others, and
    // OverrideSorting lets a canvas below a root have a layer of its own. In &Canvas::RenderMode
    // the name is the member, not the enum of the same name.
    Reflect<Canvas>("Engine.Canvas")
        .Base<UiBehaviour>()
        .Field("RenderMode", &Canvas::RenderMode)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("OverrideSorting", &Canvas::OverrideSorting)
        .Field("WorldCamera", &Canvas::WorldCamera)
        .Field("FaceCamera", &Canvas::FaceCamera);
    // The key "ScreenMatchMode" is bound to the member MatchMode, so the two names differ on
    // purpose of the data: renaming the member leaves the format alone, renaming the key does not.
    // MatchWidthOrHeight is here a field, and also the name of one ScreenMatchMode value.
    Reflect<CanvasScaler>("Engine.CanvasScaler")
        .Base<UiBehaviour>()
        .Field("UiScaleMode", &CanvasScaler::UiScaleMode)
        .Field("ScaleFactor", &CanvasScaler::ScaleFactor)
        .Field("ReferenceResolution", &CanvasScaler::ReferenceResolution)
        .Field("ScreenMatchMode", &CanvasScaler::MatchMode)
        .Field("MatchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight);
    // Groups reach a graphic through the UiTree walk, which combines the alpha of the groups above
    // it and works out whether it may catch the pointer. Interactable here is a separate member
    // from the one in Selectable, though the key is the same.
    Reflect<CanvasGroup>("Engine.CanvasGroup")
        .Base<UiBehaviour>()
        .Field("Alpha", &CanvasGroup::Alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Field("BlocksRaycasts", &CanvasGroup::BlocksRaycasts)
        .Field("IgnoreParentGroups", &CanvasGroup::IgnoreParentGroups);
    // Has no keys of its own; the entry gives the type its name and its base.
    Reflect<GraphicRaycaster>("Engine.GraphicRaycaster").Base<UiBehaviour>();
    // The drag threshold is the one setting of this component that is bound to scene data.
    Reflect<EventSystem>("Engine.EventSystem")
        .Base<UiBehaviour>()
        .Field("PixelDragThreshold", &EventSystem::PixelDragThreshold);
    Reflect<EventTrigger>("Engine.EventTrigger").Base<UiBehaviour>();

    // Color and RaycastTarget are declared once here, for Image, Text, SlicedFilledImage and
    // ColorPicker, which all name Graphic as their base.
    Reflect<Graphic>("Engine.Graphic")
        .Base<UiBehaviour>()
        .Field("Color", &Graphic::Color)
        .Field("RaycastTarget", &Graphic::RaycastTarget);
    // Type and FillMethod go through the enum tables above, so an unknown string gives Simple or
    // Horizontal. FillOrigin has no such table in this file, so its values are not covered by that
    // fallback.
    Reflect<Image>("Engine.Image")
        .Base<Graphic>()
        .Field("Sprite", &Image::Sprite)
        .Field("Type", &Image::Type)
        .Field("PreserveAspect", &Image::PreserveAspect)
        .Field("FillCenter", &Image::FillCenter)
        .Field("FillMethod", &Image::FillMethod)
        .Field("FillAmount", &Image::FillAmount)
        .Field("FillClockwise", &Image::FillClockwise)
        .Field("FillOrigin", &Image::FillOrigin)
        .Field("Border", &Image::Border)
        .Field("PixelsPerUnitMultiplier", &Image::PixelsPerUnitMultiplier);
    // The "Text" key uses the lower-case getter text(), since a member function named like its
    // class would be taken for a constructor. The string goes in through SetText, while the other
    // keys are written straight to their members.
    Reflect<Text>("Engine.Text")
        .Base<Graphic>()
        .Property("Text", &Text::text, &Text::SetText)
        .Field("FontSize", &Text::FontSize)
        .Field("Alignment", &Text::Alignment)
        .Field("LineSpacing", &Text::LineSpacing)
        .Field("RichText", &Text::RichText)
        .Field("HorizontalOverflow", &Text::HorizontalOverflow)
        .Field("VerticalOverflow", &Text::VerticalOverflow);
    // Derives from Graphic and not from Image, so Sprite, Border and the other keys that both
    // share are listed again. A key added to Image does not appear here by itself.
    Reflect<SlicedFilledImage>("Engine.SlicedFilledImage")
        .Base<Graphic>()
        .Field("Sprite", &SlicedFilledImage::Sprite)
        .Field("Border", &SlicedFilledImage::Border)
        .Field("PixelsPerUnitMultiplier", &SlicedFilledImage::PixelsPerUnitMultiplier)
        .Field("FillDirection", &SlicedFilledImage::FillDirection)
        .Field("FillAmount", &SlicedFilledImage::FillAmount)
        .Field("FillCenter", &SlicedFilledImage::FillCenter);
    Reflect<ColorPicker>("Engine.ColorPicker")
        .Base<Graphic>()
        .Field("HueBarWidth", &ColorPicker::HueBarWidth)
        .Field("Spacing", &ColorPicker::Spacing)
        .Field("Preview", &ColorPicker::Preview);

    // Carries no keys; it stands between UiBehaviour and the effects below.
    Reflect<BaseMeshEffect>("Engine.BaseMeshEffect").Base<UiBehaviour>();
    Reflect<Shadow>("Engine.Shadow")
        .Base<BaseMeshEffect>()
        .Field("EffectColor", &Shadow::EffectColor)
        .Field("EffectDistance", &Shadow::EffectDistance)
        .Field("UseGraphicAlpha", &Shadow::UseGraphicAlpha);
    // Uses the keys of Shadow unchanged, so a key added there belongs to both effects.
    Reflect<Outline>("Engine.Outline").Base<Shadow>();
    // With ShowMaskGraphic off, the mask's graphic still clips and catches the pointer but is not
    // shown, which is what the drawn flag of UiDrawItem records.
    Reflect<Mask>("Engine.Mask").Base<UiBehaviour>().Field("ShowMaskGraphic", &Mask::ShowMaskGraphic);
    Reflect<RectMask2D>("Engine.RectMask2D").Base<Mask>();

    // The common part of Button, Toggle, InputField and Dropdown. An unknown Transition string
    // reads as None, the first pair in its table.
    Reflect<Selectable>("Engine.Selectable")
        .Base<UiBehaviour>()
        .Field("Interactable", &Selectable::Interactable)
        .Field("Transition", &Selectable::Transition)
        .Field("Colors", &Selectable::Colors)
        .Field("TargetGraphic", &Selectable::TargetGraphic);
    Reflect<Button>("Engine.Button").Base<Selectable>();
    Reflect<ToggleGroup>("Engine.ToggleGroup").Base<UiBehaviour>().Field("AllowSwitchOff", &ToggleGroup::AllowSwitchOff);
    // IsOn is set through SetIsOnSilently rather than a direct write to a member. ToggleGroup,
    // which Group is named after, is registered just before.
    Reflect<Toggle>("Engine.Toggle")
        .Base<Selectable>()
        .Property("IsOn", &Toggle::IsOn, &Toggle::SetIsOnSilently)
        .Field("Graphic", &Toggle::Graphic)
        .Field("Group", &Toggle::Group);
    // The text goes through SetTextWithoutNotify, separate from the direct fields. An unknown
    // ContentType string reads as Standard, so a misspelt "Password" gives an ordinary field.
    Reflect<InputField>("Engine.InputField")
        .Base<Selectable>()
        .Property("Text", &InputField::text, &InputField::SetTextWithoutNotify)
        .Field("TextComponent", &InputField::TextComponent)
        .Field("Placeholder", &InputField::Placeholder)
        .Field("CharacterLimit", &InputField::CharacterLimit)
        .Field("ContentType", &InputField::ContentType)
        .Field("ReadOnly", &InputField::ReadOnly);
    // Options and Value both go through setters, with Options listed ahead of Value.
    Reflect<Dropdown>("Engine.Dropdown")
        .Base<Selectable>()
        .Property("Options", &Dropdown::OptionTexts, &Dropdown::SetOptionTexts)
        .Property("Value", &Dropdown::value, &Dropdown::SetValueWithoutNotify)
        .Field("CaptionText", &Dropdown::CaptionText)
        .Field("CaptionImage", &Dropdown::CaptionImage)
        .Field("ItemHeight", &Dropdown::ItemHeight)
        .Field("ListColor", &Dropdown::ListColor)
        .Field("ItemTextColor", &Dropdown::ItemTextColor);
    // An unknown MovementType string reads as Unrestricted, not as Elastic or Clamped.
    Reflect<ScrollRect>("Engine.ScrollRect")
        .Base<UiBehaviour>()
        .Field("Content", &ScrollRect::Content)
        .Field("Viewport", &ScrollRect::Viewport)
        .Field("Horizontal", &ScrollRect::Horizontal)
        .Field("Vertical", &ScrollRect::Vertical)
        .Field("MovementType", &ScrollRect::MovementType)
        .Field("Inertia", &ScrollRect::Inertia)
        .Field("DecelerationRate", &ScrollRect::DecelerationRate)
        .Field("ScrollSensitivity", &ScrollRect::ScrollSensitivity);

    // Padding uses the four-number array defined above, and an unknown ChildAlignment string reads
    // as UpperLeft. The layout classes bind their values through setters throughout, unlike the
    // plain fields of most other components.
    Reflect<LayoutGroup>("Engine.LayoutGroup")
        .Base<UiBehaviour>()
        .Property("Padding", &LayoutGroup::Padding, &LayoutGroup::SetPadding)
        .Property("ChildAlignment", &LayoutGroup::ChildAlignment, &LayoutGroup::SetChildAlignment);
    // Holds the keys for both directions, so the horizontal and vertical classes below add none.
    Reflect<HorizontalOrVerticalLayoutGroup>("Engine.HorizontalOrVerticalLayoutGroup")
        .Base<LayoutGroup>()
        .Property("Spacing", &HorizontalOrVerticalLayoutGroup::Spacing, &HorizontalOrVerticalLayoutGroup::SetSpacing)
        .Property("ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::ChildForceExpandWidth,
            &HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth)
        .Property("ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::ChildForceExpandHeight,
            &HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight)
        .Property("ChildControlWidth", &HorizontalOrVerticalLayoutGroup::ChildControlWidth,
            &HorizontalOrVerticalLayoutGroup::SetChildControlWidth)
        .Property("ChildControlHeight", &HorizontalOrVerticalLayoutGroup::ChildControlHeight,
            &HorizontalOrVerticalLayoutGroup::SetChildControlHeight);
    Reflect<HorizontalLayoutGroup>("Engine.HorizontalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    Reflect<VerticalLayoutGroup>("Engine.VerticalLayoutGroup").Base<HorizontalOrVerticalLayoutGroup>();
    // The "Constraint" key is bound to GridConstraint and SetGridConstraint, as Constraint is
    // already the name of the nested enum. Spacing is declared here again because this class
    // derives from LayoutGroup directly, not from the horizontal or vertical base.
    Reflect<GridLayoutGroup>("Engine.GridLayoutGroup")
        .Base<LayoutGroup>()
        .Property("CellSize", &GridLayoutGroup::CellSize, &GridLayoutGroup::SetCellSize)
        .Property("Spacing", &GridLayoutGroup::Spacing, &GridLayoutGroup::SetSpacing)
        .Property("StartCorner", &GridLayoutGroup::StartCorner, &GridLayoutGroup::SetStartCorner)
        .Property("StartAxis", &GridLayoutGroup::StartAxis, &GridLayoutGroup::SetStartAxis)
        .Property("Constraint", &GridLayoutGroup::GridConstraint, &GridLayoutGroup::SetGridConstraint)
        .Property("ConstraintCount", &GridLayoutGroup::ConstraintCount, &GridLayoutGroup::SetConstraintCount);
    // Derives from UiBehaviour, not LayoutGroup, so it has no padding or alignment keys.
    Reflect<LayoutElement>("Engine.LayoutElement")
        .Base<UiBehaviour>()
        .Property("IgnoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
        .Property("MinWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
        .Property("MinHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
        .Property("PreferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
        .Property("PreferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
        .Property("FlexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
        .Property("FlexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight);
}

}  // namespace engine
