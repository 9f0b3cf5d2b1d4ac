/*
 * Describes the tool classes to the engine's reflection, so that their fields and methods can be
 * reached by name. The upper part gives codecs for the small records that components hold as
 * values; RegisterToolTypes then registers the components themselves and the options object behind
 * the debug page. The codecs stand first because C++ wants an explicit specialisation declared
 * before the first use that would instantiate it, and the Field calls further down name members of
 * these record types.
 */
#include "tools/ToolTypes.h"

#include "engine/reflect/RecordCodec.h"
#include "engine/reflect/Reflect.h"
#include "tools/ColorChosers.h"
#include "tools/CreativeCameraManager.h"
#include "tools/DebugOptions.h"
#include "tools/DebugTuto.h"
#include "tools/MapPrefabTool.h"
#include "world/CropData.h"

// Ease has no entry here, so a newly made settings object keeps InOutBack until code assigns
// another easing. A member added to the struct likewise stays out of the record until it gets its
// own line.
template <>
struct engine::FieldCodec<CameraSettings, void> : engine::RecordFieldCodec<CameraSettings> {
    static const auto& Form() {
        using S = CameraSettings;
        // Built on the first call and shared afterwards. Being static, it outlives the call, which
        // is what allows Form to return a reference; the other codecs do the same.
        static const RecordCodec form("CameraSettings", "the creative camera's settings",
                                      RecordField{"CameraType", &S::CameraType},
                                      RecordField{"ForwardBackwardSensitivity", &S::ForwardBackwardSensitivity},
                                      RecordField{"UpDownSensitivity", &S::UpDownSensitivity},
                                      RecordField{"YawSensitivity", &S::YawSensitivity},
                                      RecordField{"PitchSensitivity", &S::PitchSensitivity});
        return form;
    }
};

// Value is left out on purpose of the record's shape: the number arrives at run time through Start
// and later edits of the field, so the record describes just the title and the two interface
// references.
template <>
struct engine::FieldCodec<CameraParameter, void> : engine::RecordFieldCodec<CameraParameter> {
    static const auto& Form() {
        using P = CameraParameter;
        static const RecordCodec form("CameraParameter", "a creative camera setting", RecordField{"Title", &P::Title},
                                      RecordField{"Field", &P::Field}, RecordField{"TitleText", &P::TitleText});
        return form;
    }
};

// Serves the plain progression only. A specialisation matches its exact type, so the tree and
// animal structs derived from this one do not pick it up and need codecs of their own.
template <>
struct engine::FieldCodec<EconomyProgression, void> : engine::RecordFieldCodec<EconomyProgression> {
    static const auto& Form() {
        using E = EconomyProgression;
        static const RecordCodec form("EconomyProgression", "a crop's drop values over a world",
                                      RecordField{"MinStartDropValue", &E::MinStartDropValue},
                                      RecordField{"MaxStartDropValue", &E::MaxStartDropValue},
                                      RecordField{"MinEndDropValue", &E::MinEndDropValue},
                                      RecordField{"MaxEndDropValue", &E::MaxEndDropValue});
        return form;
    }
};

// One description for both timed progressions. Their two time members are declared separately in
// each struct, not in the shared base, so the code has to be a template over the concrete struct
// P. Each P gets its own static form.
template <typename P>
struct TimedProgressionCodec : engine::RecordFieldCodec<P> {
    // This template sits in the global namespace, so engine names have to be brought in or
    // qualified, unlike inside the FieldCodec specialisations.
    static const auto& Form() {
        using engine::RecordField;
        // The four drop values are inherited, so &P::MinStartDropValue has the type int
        // EconomyProgression::*. The cast makes it a pointer to a member of P, the class the two
        // time members already belong to; without it one form would mix members of two classes.
        static const engine::RecordCodec form("EconomyProgression", "a producer's drop values and cycle",
                                              RecordField{"MinStartDropValue", static_cast<int P::*>(&P::MinStartDropValue)},
                                              RecordField{"MaxStartDropValue", static_cast<int P::*>(&P::MaxStartDropValue)},
                                              RecordField{"MinEndDropValue", static_cast<int P::*>(&P::MinEndDropValue)},
                                              RecordField{"MaxEndDropValue", static_cast<int P::*>(&P::MaxEndDropValue)},
                                              RecordField{"MinDropGenericTime", &P::MinDropGenericTime},
                                              RecordField{"MaxDropGenericTime", &P::MaxDropGenericTime});
        return form;
    }
};
// The body is empty because Form is inherited; the specialisation only ties the struct to the
// shared description.
template <>
struct engine::FieldCodec<TreeEconomyProgression, void> : TimedProgressionCodec<TreeEconomyProgression> {};
template <>
struct engine::FieldCodec<AnimalEconomyProgression, void> : TimedProgressionCodec<AnimalEconomyProgression> {};

// The strings are the names by which members are found, independent of the C++ identifiers. When a
// member is renamed, its string should stay unless everything that uses the name changes too.
void RegisterToolTypes() {
    using engine::Behaviour;
    using engine::Reflect;

    // IsEnabled and the instance pointer are static run-time state and are not registered. The
    // list after a method gives its parameter names, here "on".
    Reflect<CreativeCameraManager>("CreativeCameraManager")
        .Base<Behaviour>()
        .Field("CameraSettings", &CreativeCameraManager::CameraSettings)
        .Field("TabsManager", &CreativeCameraManager::TabsManager)
        .Field("VirtualThumbstick", &CreativeCameraManager::VirtualThumbstick)
        .Field("TravellingRecorder", &CreativeCameraManager::TravellingRecorder)
        .Field("CreativeCameraScript", &CreativeCameraManager::CreativeCameraScript)
        .Field("CreativeCameraSettings", &CreativeCameraManager::CreativeCameraSettings)
        .Field("CreativeRoot", &CreativeCameraManager::CreativeRoot)
        .Method("EnableCreativeCamera", &CreativeCameraManager::EnableCreativeCamera, {"on"})
        .Method("ResetCreativeCamera", &CreativeCameraManager::ResetCreativeCamera);
    Reflect<TabsManager>("TabsManager").Base<Behaviour>().Field("TabsButtons", &TabsManager::TabsButtons);
    Reflect<Stick>("Stick").Base<Behaviour>();
    // The order of HoldButtons carries meaning, since its entries correspond by position to the
    // eight button flags. The flags themselves are run-time state and have no entry.
    Reflect<VirtualThumbstick>("VirtualThumbstick")
        .Base<Behaviour>()
        .Field("_radius", &VirtualThumbstick::_radius)
        .Field("_stick", &VirtualThumbstick::_stick)
        .Field("HoldButtons", &VirtualThumbstick::HoldButtons);
    // The four sensitivities are CameraParameter values, so they depend on that record's codec
    // above; the last two fields are plain references.
    Reflect<CreativeCameraSettings>("CreativeCameraSettings")
        .Base<Behaviour>()
        .Field("ForwardBackwardSensitivity", &CreativeCameraSettings::ForwardBackwardSensitivity)
        .Field("UpDownSensitivity", &CreativeCameraSettings::UpDownSensitivity)
        .Field("YawSensitivity", &CreativeCameraSettings::YawSensitivity)
        .Field("PitchSensitivity", &CreativeCameraSettings::PitchSensitivity)
        .Field("EasingDropDown", &CreativeCameraSettings::EasingDropDown)
        .Field("ResetCameraButton", &CreativeCameraSettings::ResetCameraButton);
    // No fields to register: the zoom speeds and bounds are static, and the pan and zoom state is
    // private.
    Reflect<CreativeCameraScript>("CreativeCameraScript").Base<Behaviour>();
    // Only the interface references are fields. The recorded start and end poses and the duration
    // stay private, so they are not reachable by name and start out empty, with a duration of -1.
    Reflect<TravellingRecorder>("TravellingRecorder")
        .Base<Behaviour>()
        .Field("_startSetButton", &TravellingRecorder::_startSetButton)
        .Field("_startSetText", &TravellingRecorder::_startSetText)
        .Field("_startGoToButton", &TravellingRecorder::_startGoToButton)
        .Field("_endSetButton", &TravellingRecorder::_endSetButton)
        .Field("_endSetText", &TravellingRecorder::_endSetText)
        .Field("_endGoToButton", &TravellingRecorder::_endGoToButton)
        .Field("_playButton", &TravellingRecorder::_playButton)
        .Field("_playInputDuration", &TravellingRecorder::_playInputDuration)
        .Method("SetPoint", &TravellingRecorder::SetPoint, {"start"})
        .Method("GoToPoint", &TravellingRecorder::GoToPoint, {"start"})
        .Method("OnPlayButtonClicked", &TravellingRecorder::OnPlayButtonClicked);

    Reflect<ColorIndexChoser>("ColorIndexChoser")
        .Base<Behaviour>()
        .Field("BG", &ColorIndexChoser::BG)
        .Field("Text", &ColorIndexChoser::Text)
        .Method("OnClick", &ColorIndexChoser::OnClick);
    Reflect<BindingChoser>("BindingChoser")
        .Base<Behaviour>()
        .Field("BG", &BindingChoser::BG)
        .Field("Text", &BindingChoser::Text)
        .Method("OnClick", &BindingChoser::OnClick);

    // The debug page's options; the page lists them in the order it describes them.
    Reflect<DebugOptions>("DebugOptions")
        .StaticProperty("CanShowRain", [] { return DebugOptions::CanShowRain(); },
                        [](bool on) { DebugOptions::SetCanShowRain(on); }, 0)
        .Property("Camera_z", &DebugOptions::Camera_z, &DebugOptions::SetCamera_z, 0)
        .Property("Coins", &DebugOptions::Coins, &DebugOptions::SetCoins, 0)
        .StaticProperty("NoAds", [] { return DebugOptions::NoAds(); }, [](bool on) { DebugOptions::SetNoAds(on); }, 0)
        .Method("UnlockAllWorld", &DebugOptions::UnlockAllWorld)
        .Method("UnlockAllSection", &DebugOptions::UnlockAllSection)
        .Method("UnlockNianShou", &DebugOptions::UnlockNianShou)
        .StaticProperty("UseLocalTime_", [] { return DebugOptions::UseLocalTime(); },
                        [](bool on) { DebugOptions::SetUseLocalTime(on); }, 0);

    // The names repeat the members' spelling exactly, InCooldowText included. Update tests each
    // label separately, so one left unset costs only its own line.
    Reflect<DebugTuto>("DebugTuto")
        .Base<Behaviour>()
        .Field("PlayerParcelText", &DebugTuto::PlayerParcelText)
        .Field("PlayerPosText", &DebugTuto::PlayerPosText)
        .Field("TutoParcelText", &DebugTuto::TutoParcelText)
        .Field("ArrowVisibleText", &DebugTuto::ArrowVisibleText)
        .Field("TutoTargetPos", &DebugTuto::TutoTargetPos)
        .Field("ArrowPosText", &DebugTuto::ArrowPosText)
        .Field("ArrowRootPosText", &DebugTuto::ArrowRootPosText)
        .Field("InCooldowText", &DebugTuto::InCooldowText);
    using M = MapPrefabTool;
    // FieldProgression uses the plain progression codec, while TreeProgression and
    // AnimalProgression use the timed one and so also carry the two cycle times.
    Reflect<MapPrefabTool>("MapPrefabTool")
        .Base<Behaviour>()
        .Field("_texture", &M::_texture)
        .Field("Parcel", &M::Parcel)
        .Field("DockParcel", &M::DockParcel)
        .Field("FishingShop", &M::FishingShop)
        .Field("Blocker", &M::Blocker)
        .Field("Bridge", &M::Bridge)
        .Field("BasicTree", &M::BasicTree)
        .Field("Barn", &M::Barn)
        .Field("BasicField", &M::BasicField)
        .Field("Shop", &M::Shop)
        .Field("SpecialMerchant", &M::SpecialMerchant)
        .Field("Merchants", &M::Merchants)
        .Field("SpecialMerchants", &M::SpecialMerchants)
        .Field("Tree", &M::Tree)
        .Field("AnimalController", &M::AnimalController)
        .Field("FieldProgression", &M::FieldProgression)
        .Field("TreeProgression", &M::TreeProgression)
        .Field("AnimalProgression", &M::AnimalProgression)
        .Field("BaseFishCrops", &M::BaseFishCrops)
        .Field("OffsetX", &M::OffsetX)
        .Field("OffsetY", &M::OffsetY)
        .Field("ColorPreset", &M::ColorPreset);
}
