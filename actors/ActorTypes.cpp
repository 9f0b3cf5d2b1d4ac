/*
 * Describes the actor classes to the engine's reflection layer, so that types and members can be
 * reached by their names as text. A chain of calls per class gives the name, the base and then the
 * fields and methods to expose. Engine types go in first, and a base goes in before the classes
 * built on it: EntityController, then HumanController, then PlayerController and WorkerController.
 * A flag kept for the life of the process makes the whole pass run once. CallbackSMB takes another
 * route, through the state machine behaviours' own Register call.
 */
#include "actors/ActorTypes.h"

#include "actors/AnimalController.h"
#include "actors/BeeController.h"
#include "actors/Beehive.h"
#include "actors/SheepController.h"
#include "actors/AnimatorCallingMethods.h"
#include "actors/AnimatorPolling.h"
#include "actors/BillboardFX.h"
#include "actors/CallbackSMB.h"
#include "actors/CameraFacing.h"
#include "actors/CameraRig.h"
#include "actors/CropMover.h"
#include "actors/FishemanPNJ.h"
#include "actors/HumanSkin.h"
#include "actors/Boat.h"
#include "actors/Hydravion.h"
#include "ui/Rotator.h"
#include "actors/KaeporaGaebora.h"
#include "actors/PlayerVehicleController.h"
#include "actors/MerchandBubble.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "actors/SlashRotation.h"
#include "actors/SpecialPNJ.h"
#include "actors/StuffMover.h"
#include "actors/VehicleManager.h"
#include "actors/PetController.h"
#include "actors/WorkerController.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/UiTypes.h"
#include "minigames/FishingSpot.h"
#include "world/CropIcon.h"
#include "world/FXTrigger.h"
#include "world/Field.h"

// Safe to call from several start-up paths one after another: the first call does the work and
// later ones return at the flag. A new actor class needs its own chain in here, placed after the
// chain of its base.
void RegisterActorTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work and not after it, so a call that came back here during registration
    // would return at once instead of registering the types a second time.
    done = true;
    using engine::Behaviour;
    using engine::Reflect;
    // The engine's types come before the actors' because the chains below build on them: Behaviour
    // is the base they start from, and members may point at scene, render, physics, animation or
    // UI objects.
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterUiTypes();

    // Root of the chain of moving people. The fields given here belong to the classes below it as
    // well, so HumanController, PlayerController and WorkerController list just what they add.
    // Moving a member between these classes means moving its line too.
    Reflect<EntityController>("EntityController")
        .Base<Behaviour>()
        .Field("Rigidbody", &EntityController::Rigidbody)
        .Field("VisualRoot", &EntityController::VisualRoot)
        .Field("BikeWheels", &EntityController::BikeWheels)
        .Field("BaseSpeed", &EntityController::BaseSpeed)
        .Field("BikeSpeedMultiplier", &EntityController::BikeSpeedMultiplier)
        .Field("BikeRotation", &EntityController::BikeRotation)
        .Field("BikeWheelSpeed", &EntityController::BikeWheelSpeed)
        .Field("MaxAngularSpeed", &EntityController::MaxAngularSpeed);
    // Base names the direct parent, not Behaviour. That link is what ties a human to the fields
    // registered for EntityController, such as BaseSpeed, without listing them again.
    Reflect<HumanController>("HumanController")
        .Base<EntityController>()
        .Field("FieldTool", &HumanController::FieldTool)
        .Field("SkinRoot", &HumanController::SkinRoot)
        .Field("LogStates", &HumanController::LogStates);
    // ChangeColor and ToggleBike are exposed as methods, so code that has just the text of the
    // name can find them. Renaming either in C++ leaves the text here unchanged, and whoever looks
    // it up by name relies on that text.
    Reflect<PlayerController>("PlayerController")
        .Base<HumanController>()
        .Field("ClampPlayerY", &PlayerController::ClampPlayerY)
        .Field("NormalFarmerMode", &PlayerController::NormalFarmerMode)
        .Field("SuperFarmerMode", &PlayerController::SuperFarmerMode)
        .Field("CamSuperFarmerPreset", &PlayerController::CamSuperFarmerPreset)
        .Field("MiniMapDot", &PlayerController::MiniMapDot)
        .Field("ShowGizmos", &PlayerController::ShowGizmos)
        .Method("ChangeColor", &PlayerController::ChangeColor)
        .Method("ToggleBike", &PlayerController::ToggleBike);
    // The braces after SetSpeed give the name of its parameter. Names can't be had from a member
    // pointer in C++, so they are written by hand and have to follow the declaration's order if
    // parameters are added.
    Reflect<WorkerController>("WorkerController")
        .Base<HumanController>()
        .Field("Fields", &WorkerController::Fields)
        .Field("Level", &WorkerController::Level)
        .Field("CollectRoot", &WorkerController::CollectRoot)
        .Field("MinRunningAnimSpeed", &WorkerController::MinRunningAnimSpeed)
        .Field("MaxRunningAnimSpeed", &WorkerController::MaxRunningAnimSpeed)
        .Method("ContinueWorking", &WorkerController::ContinueWorking)
        .Method("SetSpeed", &WorkerController::SetSpeed, {"newSpeed"});
    Reflect<WorkerPrison>("WorkerPrison").Base<Behaviour>().Field("Worker", &WorkerPrison::Worker);
    Reflect<PetController>("PetController").Base<Behaviour>().Method("Celebrate", &PetController::Celebrate);
    using A = AnimalController;
    // The alias A used in this chain merely shortens the member pointers. These values steer the
    // roaming, fleeing and collecting in AnimalController.cpp: StepsLength and ViewAngle shape a
    // path, DecisionTime sets the pause between paths, and Speed serves both walking and running
    // away. The three methods can be reached by name, two of them with a named parameter.
    Reflect<AnimalController>("AnimalController")
        .Base<Behaviour>()
        .Field("Animator", &A::Animator)
        .Field("DecisionTime", &A::DecisionTime)
        .Field("DetectionRadius", &A::DetectionRadius)
        .Field("IsStatic", &A::IsStatic)
        .Field("SearchRadius", &A::SearchRadius)
        .Field("StepsLength", &A::StepsLength)
        .Field("ViewAngle", &A::ViewAngle)
        .Field("Speed", &A::Speed)
        .Field("MiniGame", &A::MiniGame)
        .Field("CoinDrop", &A::CoinDrop)
        .Field("IsPassingByAnimal", &A::IsPassingByAnimal)
        .Field("Loot", &A::Loot)
        .Field("UnlockOrder", &A::UnlockOrder)
        .Field("CashBonus", &A::CashBonus)
        .Field("SignPrefab", &A::SignPrefab)
        .Field("RVTrackingID", &A::RVTrackingID)
        .Field("AnimalScream", &A::AnimalScream)
        .Field("EntityRadius", &A::EntityRadius)
        .Method("ReadyToCollect", &A::ReadyToCollect)
        .Method("Flee", &A::Flee, {"fromHuman"})
        .Method("Celebrate", &A::Celebrate, {"duration"});
    // Sheep and beehives are built on AnimalController, so this chain and the next must stay below
    // that one. Loot, Speed and the other animal fields are not repeated here.
    Reflect<SheepController>("SheepController")
        .Base<AnimalController>()
        .Field("Renderer", &SheepController::Renderer)
        .Field("SheepWithFurr", &SheepController::SheepWithFurr)
        .Field("SheepWithoutFurr", &SheepController::SheepWithoutFurr);
    Reflect<Beehive>("Beehive").Base<AnimalController>().Field("Honeys", &Beehive::Honeys);
    // Bees start from Behaviour and not from AnimalController, so none of the animal fields apply
    // to them. The keys copy the members letter for letter, as with speed and PathHeigh; tidying
    // the spelling of a key would cut it off from scene data written with the old one.
    Reflect<BeeController>("BeeController")
        .Base<Behaviour>()
        .Field("speed", &BeeController::speed)
        .Field("PathHeigh", &BeeController::PathHeigh)
        .Field("HorizontalRadius", &BeeController::HorizontalRadius)
        .Field("VerticalRadius", &BeeController::VerticalRadius)
        .Field("Trail", &BeeController::Trail);

    // The keys NormalFarmerModer and SuperFarmerMode belong to the skin, while PlayerController
    // registers NormalFarmerMode and its own SuperFarmerMode. Equal or similar keys on two types
    // do not clash, since each is tied to a pointer into its own class.
    Reflect<HumanSkin>("HumanSkin")
        .Base<Behaviour>()
        .Field("ID", &HumanSkin::ID)
        .Field("Animator", &HumanSkin::Animator)
        .Field("Bike", &HumanSkin::Bike)
        .Field("BikeSpeed", &HumanSkin::BikeSpeed)
        .Field("SMRenderer", &HumanSkin::SMRenderer)
        .Field("Tools", &HumanSkin::Tools)
        .Field("FX_Water", &HumanSkin::FX_Water)
        .Field("FX_Seed", &HumanSkin::FX_Seed)
        .Field("FX_Slash", &HumanSkin::FX_Slash)
        .Field("WateringCanRoot", &HumanSkin::WateringCanRoot)
        .Field("FX_SuperFarmer", &HumanSkin::FX_SuperFarmer)
        .Field("RodTip", &HumanSkin::RodTip)
        .Field("FishingRod", &HumanSkin::FishingRod)
        .Field("LeftHand", &HumanSkin::LeftHand)
        .Field("NormalColor", &HumanSkin::NormalColor)
        .Field("NormalFarmerModer", &HumanSkin::NormalFarmerModer)
        .Field("SuperFarmerMode", &HumanSkin::SuperFarmerMode)
        .Field("FXTrigger", &HumanSkin::FXTrigger)
        .Field("AnimatorCallingMethods", &HumanSkin::AnimatorCallingMethods)
        .Field("UseSuperFarmerColor", &HumanSkin::UseSuperFarmerColor)
        .Field("SyntheWaypointIdle", &HumanSkin::SyntheWaypointIdle)
        .Field("SyntheWaypointBase", &HumanSkin::SyntheWaypointBase)
        .Field("WorkerBag", &HumanSkin::WorkerBag);
    // A chain that stops after Base still matters: it makes the type known by name and places it
    // under Behaviour, with no member exposed.
    Reflect<SkinsLoader>("SkinsLoader").Base<Behaviour>();
    Reflect<SkinManager>("SkinManager").Base<Behaviour>().Field("skinItems", &SkinManager::skinItems);
    Reflect<VehicleManager>("VehicleManager").Base<Behaviour>().Field("vehicleItems", &VehicleManager::vehicleItems);
    // The wheels are five separate fields, wheels_0 to wheels_4, and not one list under one key. A
    // further set would need its own member and its own line here.
    Reflect<PlayerVehicleController>("PlayerVehicleController")
        .Base<Behaviour>()
        .Field("vehicles", &PlayerVehicleController::vehicles)
        .Field("animator", &PlayerVehicleController::animator)
        .Field("wheels_0", &PlayerVehicleController::wheels_0)
        .Field("wheels_1", &PlayerVehicleController::wheels_1)
        .Field("wheels_2", &PlayerVehicleController::wheels_2)
        .Field("wheels_3", &PlayerVehicleController::wheels_3)
        .Field("wheels_4", &PlayerVehicleController::wheels_4);
    Reflect<Boat>("Boat").Base<Behaviour>().Field("Smoke", &Boat::Smoke);
    Reflect<KaeporaGaebora>("KaeporaGaebora")
        .Base<Behaviour>()
        .Field("DustFX", &KaeporaGaebora::DustFX)
        .Field("Rig", &KaeporaGaebora::Rig)
        .Field("flyDuration", &KaeporaGaebora::flyDuration)
        .Field("fleeDuration", &KaeporaGaebora::fleeDuration);
    // FXTrigger is a type name here and a field key in the HumanSkin chain above; the same goes
    // for AnimatorCallingMethods. Changing one of the two texts does not change the other.
    Reflect<FXTrigger>("FXTrigger").Base<Behaviour>();

    Reflect<AnimatorPolling>("AnimatorPolling").Base<Behaviour>();
    Reflect<AnimatorCallingMethods>("AnimatorCallingMethods")
        .Base<Behaviour>()
        .Field("isPlayer", &AnimatorCallingMethods::isPlayer)
        .Field("animator", &AnimatorCallingMethods::animator);
    Reflect<CropMover>("CropMover")
        .Base<Behaviour>()
        .Field("VisualRoot", &CropMover::VisualRoot)
        .Field("mult", &CropMover::mult);
    Reflect<StuffMover>("StuffMover").Base<Behaviour>().Field("mult", &StuffMover::mult);
    Reflect<SlashRotation>("SlashRotation").Base<Behaviour>().Field("Sys", &SlashRotation::Sys);
    // Registered with StateMachineBehaviour instead of Reflect, so it has no Base or Field calls.
    // The class is given as the template argument and the text is the name it goes by.
    engine::StateMachineBehaviour::Register<CallbackSMB>("CallbackSMB");

    Reflect<Merchand>("Merchand")
        .Base<Behaviour>()
        .Field("MerchandPos", &Merchand::MerchandPos)
        .Field("CoinDrop", &Merchand::CoinDrop)
        .Field("Anim", &Merchand::Anim)
        .Field("SignPrefab", &Merchand::SignPrefab)
        .Field("Crops", &Merchand::Crops)
        .Field("HappyDuration", &Merchand::HappyDuration);
    // Adds no field of its own. It takes the merchant's fields through Base, which is why the
    // Merchand chain has to come first.
    Reflect<FishemanPNJ>("FishemanPNJ").Base<Merchand>();
    Reflect<SpecialPNJ>("SpecialPNJ").Base<Behaviour>();
    Reflect<Hydravion>("Hydravion")
        .Base<Behaviour>()
        .Field("Helix", &Hydravion::Helix)
        .Field("Sprite", &Hydravion::Sprite)
        .Field("HelixSpeedTraveling", &Hydravion::HelixSpeedTraveling)
        .Field("HelixSpeedIdle", &Hydravion::HelixSpeedIdle)
        .Field("Plane", &Hydravion::Plane)
        .Field("TravelFXs", &Hydravion::TravelFXs)
        .Field("CameraRoot", &Hydravion::CameraRoot);
    Reflect<FishingSpot>("FishingSpot").Base<Behaviour>();
    // Each key stands for one member, so the normal message and the special one have separate text
    // fields and separate roots. Swapping two pointers of the same type would still compile, and
    // would send one's data to the other.
    Reflect<MerchandBubble>("MerchandBubble")
        .Base<Behaviour>()
        .Field("StringAndIconRoot", &MerchandBubble::StringAndIconRoot)
        .Field("Icons", &MerchandBubble::Icons)
        .Field("IconsRoot", &MerchandBubble::IconsRoot)
        .Field("StringOnlyRoot", &MerchandBubble::StringOnlyRoot)
        .Field("MessageText", &MerchandBubble::MessageText)
        .Field("SpecialPNJRoot", &MerchandBubble::SpecialPNJRoot)
        .Field("StuffRoot", &MerchandBubble::StuffRoot)
        .Field("SpecialPNJMessageText", &MerchandBubble::SpecialPNJMessageText)
        .Field("StuffTextPrefab", &MerchandBubble::StuffTextPrefab)
        .Field("StuffPictoPrefab", &MerchandBubble::StuffPictoPrefab)
        .Field("CoinSprite", &MerchandBubble::CoinSprite)
        .Field("BarnSprite", &MerchandBubble::BarnSprite)
        .Field("TreeSprite", &MerchandBubble::TreeSprite)
        .Field("ResourcesSprites", &MerchandBubble::ResourcesSprites);

    // YRotation and xRotation differ in the case of their first letter, as the members do. Keep
    // both as they are when editing this chain.
    Reflect<CameraRig>("CameraRig")
        .Base<Behaviour>()
        .Field("Target", &CameraRig::Target)
        .Field("Offset", &CameraRig::Offset)
        .Field("YRotation", &CameraRig::YRotation)
        .Field("xRotation", &CameraRig::xRotation)
        .Field("Camera", &CameraRig::Camera)
        .Field("SpeedLimit", &CameraRig::SpeedLimit);
    Reflect<CameraFacing>("CameraFacing").Base<Behaviour>();
    Reflect<BillboardFX>("BillboardFX").Base<Behaviour>();
}
