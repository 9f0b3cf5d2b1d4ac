/*
 * Describes the mini-game components to the reflection registry, tying each class and its listed
 * members to a string name. MiniGame is registered first, and the cow, sheep and tree games name
 * it as their base. The strings are separate from the C++ identifiers, so renaming a member
 * changes only its pointer here unless the registered name is meant to change too.
 */
#include "minigames/MiniGameTypes.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RefCodec.h"
#include "engine/scene/Transform.h"
#include "minigames/MiniGame.h"
#include "minigames/MiniGameCow.h"
#include "minigames/MiniGameSheep.h"
#include "minigames/MiniGameTree.h"
#include "minigames/Paintable.h"
#include "minigames/SheepWoolCutter.h"
#include "minigames/Udder.h"

void RegisterMiniGameTypes() {
    // Lets a repeated call return at once, so each type is registered a single time.
    static bool done = false;
    if (done) return;
    done = true;
    using engine::Reflect;
    // EndMiniGame is virtual, so a call through this one entry reaches the override of the actual
    // game.
    Reflect<MiniGame>("MiniGame")
        .Base<engine::Behaviour>()
        .Field("TrackingID", &MiniGame::TrackingID)
        .Method("EndMiniGame", &MiniGame::EndMiniGame);
    Reflect<MiniGameCow>("MiniGameCow")
        .Base<MiniGame>()
        .Field("MilkingSpeed", &MiniGameCow::MilkingSpeed)
        .Field("UddersToBeMilked", &MiniGameCow::UddersToBeMilked)
        .Field("MilkJet", &MiniGameCow::MilkJet)
        .Field("LightRoot", &MiniGameCow::LightRoot)
        .Field("UdderRoot", &MiniGameCow::UdderRoot)
        .Field("CameraFocus", &MiniGameCow::CameraFocus)
        .Field("BodyRoot", &MiniGameCow::BodyRoot)
        .Field("MilkBuckets", &MiniGameCow::MilkBuckets)
        .Field("MilkRoots", &MiniGameCow::MilkRoots)
        .Field("Udders", &MiniGameCow::Udders)
        .Field("nbSquishPerUdder", &MiniGameCow::nbSquishPerUdder);
    Reflect<Udder>("Udder")
        .Base<engine::Behaviour>()
        .Field("XRot", &Udder::XRot)
        .Field("YRot", &Udder::YRot)
        .Field("UdderVisual", &Udder::UdderVisual)
        .Field("BounceSpeed", &Udder::BounceSpeed);
    // Inside this class SheepWoolCutter names the reference member, while the registration below
    // it uses the class of the same name.
    Reflect<MiniGameSheep>("MiniGameSheep")
        .Base<MiniGame>()
        .Field("SheepWoolCutter", &MiniGameSheep::SheepWoolCutter)
        .Field("LightRoot", &MiniGameSheep::LightRoot)
        .Field("MinProgressToComplete", &MiniGameSheep::MinProgressToComplete);
    Reflect<SheepWoolCutter>("SheepWoolCutter")
        .Base<engine::Behaviour>()
        .Field("SheepAnimator", &SheepWoolCutter::SheepAnimator)
        .Field("Systems", &SheepWoolCutter::Systems)
        .Field("maxRates", &SheepWoolCutter::maxRates)
        .Field("FXThreshold", &SheepWoolCutter::FXThreshold);
    // Just the two display colours are listed; the paint itself is built by Init.
    Reflect<Paintable>("Paintable")
        .Base<engine::Behaviour>()
        .Field("UnpaintedColor", &Paintable::UnpaintedColor)
        .Field("PaintedColor", &Paintable::PaintedColor);
    Reflect<MiniGameTree>("MiniGameTree").Base<MiniGame>();
}
