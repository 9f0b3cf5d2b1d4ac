#include "actors/ActorTypes.h"

#include "actors/AnimalController.h"
#include "actors/CameraFacing.h"
#include "actors/CameraRig.h"
#include "actors/FishemanPNJ.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/SpecialPNJ.h"
#include "actors/StuffMover.h"
#include "actors/WorkerController.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneTypes.h"
#include "world/Field.h"

void RegisterActorTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::Behaviour;
    using engine::Reflect;
    engine::RegisterSceneTypes();
    engine::RegisterRenderTypes();

    Reflect<EntityController>("EntityController").Base<Behaviour>().Field("VisualRoot", &EntityController::VisualRoot);
    Reflect<HumanController>("HumanController").Base<EntityController>();
    Reflect<PlayerController>("PlayerController")
        .Base<HumanController>()
        .Field("MiniMapDot", &PlayerController::MiniMapDot);
    Reflect<WorkerController>("WorkerController")
        .Base<HumanController>()
        .Field("Fields", &WorkerController::Fields)
        .Field("Level", &WorkerController::Level)
        .Field("CollectRoot", &WorkerController::CollectRoot);
    Reflect<AnimalController>("AnimalController")
        .Base<Behaviour>()
        .Field("Loot", &AnimalController::Loot)
        .Field("UnlockOrder", &AnimalController::UnlockOrder);
    Reflect<Merchand>("Merchand").Base<Behaviour>().Field("Crops", &Merchand::Crops);
    Reflect<FishemanPNJ>("FishemanPNJ").Base<Merchand>();
    Reflect<SpecialPNJ>("SpecialPNJ").Base<Behaviour>();
    Reflect<StuffMover>("StuffMover").Base<Behaviour>().Field("mult", &StuffMover::mult);
    Reflect<CameraRig>("CameraRig")
        .Base<Behaviour>()
        .Field("Target", &CameraRig::Target)
        .Field("Camera", &CameraRig::Camera);
    Reflect<CameraFacing>("CameraFacing").Base<Behaviour>();
    Reflect<SkinManager>("SkinManager").Base<Behaviour>();
}
