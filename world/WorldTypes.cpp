/*
 * Describes the farm world's classes to the engine's reflection layer: a string name for each
 * class, the base it extends, and the fields and methods that can be reached by name.
 * RegisterWorldTypes does this in one pass behind a once-only flag. It first registers the engine,
 * actor, mini-game and fishing types and names the layers, then goes through the world's own
 * classes. A base registered here comes ahead of the classes that name it, as Drop, CoinDrop and
 * Grower do. Member strings repeat the C++ names letter for letter, underscores and capitals
 * included.
 */
#include "world/WorldTypes.h"

#include "minigames/FishingTypes.h"

#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderTypes.h"
#include "actors/ActorTypes.h"
#include "actors/AnimalController.h"
#include "minigames/MiniGameTypes.h"
#include "actors/CameraFacing.h"
#include "actors/FishemanPNJ.h"
#include "actors/SpecialPNJ.h"
#include "actors/WorkerController.h"
#include "engine/scene/SceneTypes.h"
#include "world/Barn.h"
#include "world/BarnTutoPatcher.h"
#include "world/CropIcon.h"
#include "world/CoinDrop.h"
#include "world/ColorPickerScript.h"
#include "world/CropDrops.h"
#include "actors/Hydravion.h"
#include "ui/Rotator.h"
#include "world/Dock.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/FieldSign.h"
#include "engine/tween/EaseJson.h"
#include "world/GrapeGrower.h"
#include "world/Grower.h"
#include "world/JapaneseSun.h"
#include "world/PineappleGrower.h"
#include "world/PumpkinGrower.h"
#include "world/RestSpot.h"
#include "world/Skydome.h"
#include "world/TriggerReceiver.h"
#include "world/WateringCan.h"
#include "world/WheatGrower.h"
#include "world/Parcel.h"
#include "world/ParcelDrop.h"
#include "world/ParcelPriceController.h"
#include "world/SectionFinal.h"
#include "world/BorderCollider.h"
#include "world/SmoothFXActivation.h"
#include "world/SpriteDrop.h"
#include "world/ToolBox.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldLayers.h"
#include "world/WorldSection.h"

namespace {
// Registers one crop's pick-up, which adds no members of its own: DropCenter is registered once,
// on Drop. The template keyword is required because Reflect<T> depends on T; without it the
// compiler would read the < after Base as less-than.
template <typename T>
void CropDropType(const char* name) {
    engine::Reflect<T>(name).template Base<Drop>();
}
}  // namespace

// Has to run before a world class is looked up by its registered name. Later calls return at once,
// so several start-up paths may call it. A new world component needs its own entry below, after
// its base.
void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that comes back here during registration returns
    // instead of registering everything a second time.
    done = true;
    using engine::Reflect;
    // The engine's groups go in ahead of the farm's classes, which build on engine::Behaviour
    // either directly or through a base such as Grower.
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    // Keeps its own once-only flag, so it does nothing here if the layers were already named by an
    // earlier call.
    WorldLayers::Register();
    // Parcels hold the actors' animals, merchants and characters.
    RegisterActorTypes();
    RegisterMiniGameTypes();
    RegisterFishingTypes();

    // Fields and methods share one chain but are separate kinds of entry: the four methods become
    // callable by name, which a Field entry would not give. A member pointer ties each string to
    // its member, so removing or renaming the member stops the build here, while a changed string
    // still compiles.
    Reflect<ColorPickerScript>("ColorPickerScript")
        .Base<engine::Behaviour>()
        .Field("UAColorPickerRoot", &ColorPickerScript::UAColorPickerRoot)
        .Field("ColorPicker", &ColorPickerScript::ColorPicker)
        .Field("ColorIndexChosersRoot", &ColorPickerScript::ColorIndexChosersRoot)
        .Field("BindingChoserPrefab", &ColorPickerScript::BindingChoserPrefab)
        .Field("ColorIndexChoserPrefabs", &ColorPickerScript::ColorIndexChoserPrefabs)
        .Field("PresetsDropdown", &ColorPickerScript::PresetsDropdown)
        .Field("Handle", &ColorPickerScript::Handle)
        .Field("LeftBarRoot", &ColorPickerScript::LeftBarRoot)
        .Field("SaveButton", &ColorPickerScript::SaveButton)
        .Field("LoadButton", &ColorPickerScript::LoadButton)
        .Field("CloseButton", &ColorPickerScript::CloseButton)
        .Field("Bindings", &ColorPickerScript::Bindings)
        .Method("OpenUAConsole", &ColorPickerScript::OpenUAConsole)
        .Method("OnSaveClicked", &ColorPickerScript::OnSaveClicked)
        .Method("OnLoadClicked", &ColorPickerScript::OnLoadClicked)
        .Method("OnCloseClicked", &ColorPickerScript::OnCloseClicked);

    // CurrentWorldIndex is more than a display value: WorldHooks::CurrentWorldSave uses it to pick
    // the save record, so writing it by name also changes which record the world reads.
    Reflect<WorldController>("WorldController")
        .Base<engine::Behaviour>()
        .Field("DebugMode", &WorldController::DebugMode)
        .Field("WorldDescs", &WorldController::WorldDescs)
        .Field("CurrentWorldIndex", &WorldController::CurrentWorldIndex);

    // The underscore in _cropDataValues belongs to the registered name too. Taking the member's
    // address from this free function needs access to it, so making it private would stop the
    // build unless World befriends the function.
    Reflect<World>("World")
        .Base<engine::Behaviour>()
        .Field("PlayerStartPos", &World::PlayerStartPos)
        .Field("Parcels", &World::Parcels)
        .Field("Sections", &World::Sections)
        .Field("SectionsInGameplayOrder", &World::SectionsInGameplayOrder)
        .Field("Merchants", &World::Merchants)
        .Field("FieldCellWetColor", &World::FieldCellWetColor)
        .Field("FieldCellDryColor", &World::FieldCellDryColor)
        .Field("_cropDataValues", &World::_cropDataValues)
        .Field("SectionFinal", &World::SectionFinal)
        .Field("ColorPreset", &World::ColorPreset)
        .Field("Picto", &World::Picto)
        .Field("WorldColor", &World::WorldColor)
        .Field("EconomyInflation", &World::EconomyInflation);

    // Only the section's placement is registered. The away mark, the barn lookup, the path nodes
    // and the cached searches are private state that the section builds while running.
    // MedianSectionIndex has no entry because it is computed from the two indices: 2 and 5 give
    // 3.5.
    Reflect<WorldSection>("WorldSection")
        .Base<engine::Behaviour>()
        .Field("LeftMostX", &WorldSection::LeftMostX)
        .Field("MinSectionIndex", &WorldSection::MinSectionIndex)
        .Field("MaxSectionIndex", &WorldSection::MaxSectionIndex);

    // Registered with its base alone: the class can be found by name, but no member of its own can
    // be reached that way.
    Reflect<ParcelPriceController>("ParcelPriceController").Base<engine::Behaviour>();

    // Several members carry the name of a class, such as Field, Tree, Barn and Dock. The qualified
    // form &Parcel::Tree selects the member, while Reflect<Tree> further down means the class.
    // UnlockPrice, LandUnlockPrice and OverrideLandUnlockPrice are three separate entries, so
    // setting one by name leaves the other two as they were.
    Reflect<Parcel>("Parcel")
        .Base<engine::Behaviour>()
        .Field("SectionIndex", &Parcel::SectionIndex)
        .Field("ParcelDependencies", &Parcel::ParcelDependencies)
        .Field("IsLocked", &Parcel::IsLocked)
        .Field("IsBridge", &Parcel::IsBridge)
        .Field("IsDock", &Parcel::IsDock)
        .Field("IsPier", &Parcel::IsPier)
        .Field("AddPointWhenUnlock", &Parcel::AddPointWhenUnlock)
        .Field("ParcelDrop", &Parcel::ParcelDrop)
        .Field("VisualRoot", &Parcel::VisualRoot)
        .Field("GroundRoot", &Parcel::GroundRoot)
        .Field("AssetRooot", &Parcel::AssetRooot)
        .Field("LockedSprite", &Parcel::LockedSprite)
        .Field("AmountToUnlockText", &Parcel::AmountToUnlockText)
        .Field("Picto", &Parcel::Picto)
        .Field("Bound", &Parcel::Bound)
        .Field("Neighbors", &Parcel::Neighbors)
        .Field("CoinSprite", &Parcel::CoinSprite)
        .Field("LandSprite", &Parcel::LandSprite)
        .Field("UnlockPrice", &Parcel::UnlockPrice)
        .Field("LandUnlockPrice", &Parcel::LandUnlockPrice)
        .Field("OverrideLandUnlockPrice", &Parcel::OverrideLandUnlockPrice)
        .Field("Field", &Parcel::Field)
        .Field("Animal", &Parcel::Animal)
        .Field("Tree", &Parcel::Tree)
        .Field("Barn", &Parcel::Barn)
        .Field("Merchant", &Parcel::Merchant)
        .Field("Dock", &Parcel::Dock)
        .Field("SpecialPNJ", &Parcel::SpecialPNJ)
        .Field("Fisheman", &Parcel::Fisheman)
        .Field("MiniMapCell", &Parcel::MiniMapCell)
        .Field("BoxCastExtend", &Parcel::BoxCastExtend)
        .Field("Padding", &Parcel::Padding)
        .Field("TrackingID", &Parcel::TrackingID)
        .Field("MinimapPOI", &Parcel::MinimapPOI)
        .Field("pathfindingWeight", &Parcel::pathfindingWeight);

    // Field is the class here, although the chained calls are also named Field; those are members
    // of the Reflect object and do not clash with it.
    Reflect<Field>("Field")
        .Base<engine::Behaviour>()
        .Field("Crop", &Field::Crop)
        .Field("UnlockOrder", &Field::UnlockOrder)
        .Field("FieldCellPrefab", &Field::FieldCellPrefab);

    Reflect<FieldCell>("FieldCell")
        .Base<engine::Behaviour>()
        .Field("FieldRoot", &FieldCell::FieldRoot)
        .Field("PlantRoot", &FieldCell::PlantRoot)
        .Field("ChangeStateParticles", &FieldCell::ChangeStateParticles)
        .Field("DryingDuration", &FieldCell::DryingDuration);

    // Comes before the crop pick-ups and SpriteDrop, which name Drop as their base. DropCenter is
    // registered here once for all of them.
    Reflect<Drop>("Drop").Base<engine::Behaviour>().Field("DropCenter", &Drop::DropCenter);
    // A new crop pick-up needs a line in this list. The string is typed separately from the class,
    // so a copied line with only one of the two changed still compiles and puts a class under the
    // wrong name.
    CropDropType<AppleDrop>("AppleDrop");
    CropDropType<CornDrop>("CornDrop");
    CropDropType<EggplantDrop>("EggplantDrop");
    CropDropType<LemonDrop>("LemonDrop");
    CropDropType<OrangeDrop>("OrangeDrop");
    CropDropType<PeachDrop>("PeachDrop");
    CropDropType<SugarCaneDrop>("SugarCaneDrop");
    CropDropType<SunflowerDrop>("SunflowerDrop");
    CropDropType<TomatoDrop>("TomatoDrop");
    CropDropType<TurnipDrop>("TurnipDrop");
    CropDropType<WeedDrop>("WeedDrop");
    CropDropType<WheatDrop>("WheatDrop");
    // Not registered through CropDropType, because it has fields of its own to add on top of
    // Drop's.
    Reflect<SpriteDrop>("SpriteDrop")
        .Base<Drop>()
        .Field("Sprite", &SpriteDrop::Sprite)
        .Field("BonusPlus", &SpriteDrop::BonusPlus)
        .Field("CameraFacing", &SpriteDrop::CameraFacing);
    // Based on Behaviour and not on Drop, so it registers a DropCenter of its own. Code that looks
    // for Drop components does not find coins through this base.
    Reflect<CoinDrop>("CoinDrop").Base<engine::Behaviour>().Field("DropCenter", &CoinDrop::DropCenter);
    // Adds no entries; its DropCenter is the one registered on CoinDrop, which therefore goes
    // first.
    Reflect<ParcelDrop>("ParcelDrop").Base<CoinDrop>();

    // AddToBarn, UpgradeBought and SetBigBarn also list their argument names, in the order of the
    // C++ parameters: WorldSection calls AddToBarn with the crop first and the amount second.
    // Reordering the parameters means reordering the names. PopupHasBeenClosedByCross and
    // canOpenPop go in through ScriptField, not Field; keep that difference when editing the
    // chain.
    Reflect<Barn>("Barn")
        .Base<engine::Behaviour>()
        .Field("DockingSpot", &Barn::DockingSpot)
        .Field("Bags", &Barn::Bags)
        .Field("RootMesh", &Barn::RootMesh)
        .Field("NormalBarn", &Barn::NormalBarn)
        .Field("BigBarn", &Barn::BigBarn)
        .Field("BarnFX", &Barn::BarnFX)
        .Field("BarnPreset", &Barn::BarnPreset)
        .Field("UIPoint", &Barn::UIPoint)
        .Field("BarnPrices", &Barn::BarnPrices)
        .Field("Worker1Prices", &Barn::Worker1Prices)
        .Field("Worker2Prices", &Barn::Worker2Prices)
        .Field("Worker3Prices", &Barn::Worker3Prices)
        .Field("Workers", &Barn::Workers)
        .ScriptField("PopupHasBeenClosedByCross", &Barn::PopupHasBeenClosedByCross)
        .ScriptField("canOpenPop", &Barn::canOpenPop)
        .Method("AddToBarn", &Barn::AddToBarn, {"crop", "amount"})
        .Method("UpgradeBought", &Barn::UpgradeBought, {"upgradeIdx"})
        .Method("SetBigBarn", &Barn::SetBigBarn, {"bigBarn"})
        .Method("MaxOut", &Barn::MaxOut);
    Reflect<BarnTutoPatcher>("BarnTutoPatcher").Base<engine::Behaviour>();
    // Fillratio, GrowFruitAnimation and ResetCountDown are registered without argument names,
    // unlike the Barn methods that list theirs. The Parcel entry is the tree's own member and not
    // the Parcel class.
    Reflect<Tree>("Tree")
        .Base<engine::Behaviour>()
        .Field("ShakeRandomness", &Tree::ShakeRandomness)
        .Field("Data", &Tree::Data)
        .Field("UnlockOrder", &Tree::UnlockOrder)
        .Field("ResetFruitRotWhenDrop", &Tree::ResetFruitRotWhenDrop)
        .Field("RandomBounceDirection", &Tree::RandomBounceDirection)
        .Field("TreeSprite", &Tree::TreeSprite)
        .Field("TreeEmptySprite", &Tree::TreeEmptySprite)
        .Field("TreeRoot", &Tree::TreeRoot)
        .Field("SignRoot", &Tree::SignRoot)
        .Field("Fruits", &Tree::Fruits)
        .Field("Parcel", &Tree::Parcel)
        .Field("MiniGame", &Tree::MiniGame)
        .Method("Fillratio", &Tree::Fillratio)
        .Method("GrowFruitAnimation", &Tree::GrowFruitAnimation)
        .Method("ResetCountDown", &Tree::ResetCountDown);
    // World registers a field with this same name; there the string names a member, here it names
    // the class.
    Reflect<SectionFinal>("SectionFinal")
        .Base<engine::Behaviour>()
        .Field("LockedParcels", &SectionFinal::LockedParcels)
        .Field("Plane", &SectionFinal::Plane)
        .Field("MiniMapArrow", &SectionFinal::MiniMapArrow);
    // Refresh is registered beside the two mesh fields, so the collider can be refreshed by name
    // without the caller knowing the C++ class.
    Reflect<BorderCollider>("BorderCollider")
        .Base<engine::Behaviour>()
        .Field("MeshFilter", &BorderCollider::MeshFilter)
        .Field("MeshCollider", &BorderCollider::MeshCollider)
        .Method("Refresh", &BorderCollider::Refresh);
    Reflect<Dock>("Dock").Base<engine::Behaviour>();
    {
        // An enum and not a component, so it has constants in place of a base and fields. Its
        // registered name, Engine.Ease, differs from the C++ spelling engine::Ease. The object is
        // kept in a variable because the loop adds to it one constant at a time, and the braces
        // end its life right after.
        auto ease = Reflect<engine::Ease>("Engine.Ease");
        // The position in kEaseNames is the enum value: entry 0 names the Ease whose value is 0,
        // entry 1 the next. Names and enumerators must stay in the same order, since a name
        // inserted in the middle of the table alone would shift each later one onto the wrong
        // ease.
        for (int i = 0; i < static_cast<int>(std::size(engine::kEaseNames)); ++i)
            ease.Constant(engine::kEaseNames[i], static_cast<engine::Ease>(i));
    }
    // Comes before the four growers that name it as their base; they register only what they add.
    // IsGrowing sits among the scales, times and eases, so running state can be reached by name as
    // well as settings.
    Reflect<Grower>("Grower")
        .Base<engine::Behaviour>()
        .Field("IsGrowing", &Grower::IsGrowing)
        .Field("StartScale", &Grower::StartScale)
        .Field("MiddleScale", &Grower::MiddleScale)
        .Field("EndScale", &Grower::EndScale)
        .Field("Delay", &Grower::Delay)
        .Field("StartPhaseTime", &Grower::StartPhaseTime)
        .Field("StartPhaseEase", &Grower::StartPhaseEase)
        .Field("EndPhaseTime", &Grower::EndPhaseTime)
        .Field("EndPhaseEase", &Grower::EndPhaseEase)
        .Field("VisualRoot", &Grower::VisualRoot)
        .Field("FromZero", &Grower::FromZero)
        .Field("ResetGlobalRotation", &Grower::ResetGlobalRotation)
        .Field("ActiveOnGrown", &Grower::ActiveOnGrown)
        .Field("DesactiveOnGrown", &Grower::DesactiveOnGrown)
        .Method("Grow", &Grower::Grow);
    Reflect<GrapeGrower>("GrapeGrower")
        .Base<Grower>()
        .Field("YRotation", &GrapeGrower::YRotation)
        .Field("MinMaxRange", &GrapeGrower::MinMaxRange);
    Reflect<PineappleGrower>("PineappleGrower")
        .Base<Grower>()
        .Field("RandomRotMultiplier", &PineappleGrower::RandomRotMultiplier);
    // RandomRotMultiplier is registered separately here and on PineappleGrower, not on Grower, so
    // the other growers do not offer it by name.
    Reflect<PumpkinGrower>("PumpkinGrower")
        .Base<Grower>()
        .Field("RandomRotMultiplier", &PumpkinGrower::RandomRotMultiplier)
        .Field("ScalePower", &PumpkinGrower::ScalePower)
        .Field("MinEndScale", &PumpkinGrower::MinEndScale)
        .Field("MaxEndScale", &PumpkinGrower::MaxEndScale);
    Reflect<WheatGrower>("WheatGrower")
        .Base<Grower>()
        .Field("BaseColor", &WheatGrower::BaseColor)
        .Field("BaseColorEmissive", &WheatGrower::BaseColorEmissive)
        .Field("GrownColor", &WheatGrower::GrownColor)
        .Field("GrownColorEmissive", &WheatGrower::GrownColorEmissive)
        .Field("Renderer", &WheatGrower::Renderer);
    // Active and Desactive are entries of their own beside IsPlayerWaterring: calling a method by
    // name and writing the flag by name are different operations, and writing the flag runs
    // neither method.
    Reflect<WateringCan>("WateringCan")
        .Base<engine::Behaviour>()
        .Field("IsPlayerWaterring", &WateringCan::IsPlayerWaterring)
        .Field("Droplet", &WateringCan::Droplet)
        .Field("Sys", &WateringCan::Sys)
        .Method("Active", &WateringCan::Active)
        .Method("Desactive", &WateringCan::Desactive);
    // Fields, trees and animals each have their own offset entry, so moving the sign for one of
    // them by name leaves the other two in place.
    Reflect<FieldSign>("FieldSign")
        .Base<engine::Behaviour>()
        .Field("RingFill", &FieldSign::RingFill)
        .Field("Icon", &FieldSign::Icon)
        .Field("BG", &FieldSign::BG)
        .Field("Group", &FieldSign::Group)
        .Field("Root", &FieldSign::Root)
        .Field("FieldYOffset", &FieldSign::FieldYOffset)
        .Field("TreeYOffset", &FieldSign::TreeYOffset)
        .Field("AnimalOffset", &FieldSign::AnimalOffset)
        .Field("GreenStuffColor", &FieldSign::GreenStuffColor)
        .Field("BlueStuffColor", &FieldSign::BlueStuffColor);
    Reflect<TriggerReceiver>("TriggerReceiver").Base<engine::Behaviour>();
    // The registered name starts with a small letter, as the member does; a lookup by exact name
    // has to match it.
    Reflect<Skydome>("Skydome").Base<engine::Behaviour>().Field("visibilityThreshold", &Skydome::visibilityThreshold);
    Reflect<JapaneseSun>("JapaneseSun")
        .Base<engine::Behaviour>()
        .Field("RotatingSpeed", &JapaneseSun::RotatingSpeed)
        .Field("currentRot", &JapaneseSun::currentRot)
        .Field("Image", &JapaneseSun::Image);
    // Occupied is registered along with the spot and the animation name, so a value written to it
    // by name replaces the current one.
    Reflect<RestSpot>("RestSpot")
        .Base<engine::Behaviour>()
        .Field("Spot", &RestSpot::Spot)
        .Field("AnimName", &RestSpot::AnimName)
        .Field("Occupied", &RestSpot::Occupied);
    Reflect<CropIcon>("CropIcon")
        .Base<engine::Behaviour>()
        .Field("BG", &CropIcon::BG)
        .Field("Icon", &CropIcon::Icon)
        .Field("Text", &CropIcon::Text)
        .Field("CropLevelText", &CropIcon::CropLevelText)
        .Field("CropLevelRoot", &CropIcon::CropLevelRoot);
    // The gold sprites have an entry apart from the ordinary ones, so filling FieldToolSprites by
    // name does not fill GoldFieldToolSprites.
    Reflect<ToolBox>("ToolBox")
        .Base<engine::Behaviour>()
        .Field("InteractionButtonPrefab", &ToolBox::InteractionButtonPrefab)
        .Field("InteractionButtonRVPrefab", &ToolBox::InteractionButtonRVPrefab)
        .Field("FieldToolSprites", &ToolBox::FieldToolSprites)
        .Field("GoldFieldToolSprites", &ToolBox::GoldFieldToolSprites)
        .Field("InteractionButtonsRoot", &ToolBox::InteractionButtonsRoot)
        .Field("SuperFarmerRoot", &ToolBox::SuperFarmerRoot);

    // _switchDuration and _isDisabling keep their underscores in the registered names. As with
    // _cropDataValues on World, this function must have access to both members for their addresses
    // to compile.
    Reflect<SmoothFXActivation>("SmoothFXActivation")
        .Base<engine::Behaviour>()
        .Field("Systems", &SmoothFXActivation::Systems)
        .Field("ControlledByAnim", &SmoothFXActivation::ControlledByAnim)
        .Field("_switchDuration", &SmoothFXActivation::_switchDuration)
        .Field("_isDisabling", &SmoothFXActivation::_isDisabling);
}
