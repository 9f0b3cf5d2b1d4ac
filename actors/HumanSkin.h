#pragma once
// The root of a skin template ("Skins/" + id): the whole visible body of a human with its
// animator, tools per field task, work effects, bike and the rest points of the scythe.
#include <string>
#include <vector>

#include "core/FarmerMode.h"
#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "world/SmoothFXActivation.h"
#include "world/ToolObjects.h"

class AnimatorCallingMethods;
class FXTrigger;

class HumanSkin : public engine::Behaviour {
public:
    // Equals the resource name it is loaded by.
    std::string ID;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::GameObject> Bike;
    engine::Ref<engine::GameObject> BikeSpeed;
    // The body; the super-farmer mode tints it.
    engine::Ref<engine::Renderer> SMRenderer;
    // Per field state: seed bag, watering can, scythe.
    std::vector<ToolObjects> Tools;
    engine::Ref<SmoothFXActivation> FX_Water;
    engine::Ref<SmoothFXActivation> FX_Seed;
    std::vector<engine::Ref<engine::GameObject>> FX_Slash;
    // The watering can's frame: where the watering area starts.
    engine::Ref<engine::Transform> WateringCanRoot;
    engine::Ref<engine::ParticleSystem> FX_SuperFarmer;
    engine::Ref<engine::Transform> RodTip;
    engine::Ref<engine::GameObject> FishingRod;
    engine::Ref<engine::Transform> LeftHand;
    engine::Color NormalColor = engine::Color::White();
    FarmerModePatcher NormalFarmerModer;
    FarmerModePatcher SuperFarmerMode;
    engine::Ref<::FXTrigger> FXTrigger;
    engine::Ref<::AnimatorCallingMethods> AnimatorCallingMethods;
    bool UseSuperFarmerColor = false;
    engine::Ref<engine::Transform> SyntheWaypointIdle;
    engine::Ref<engine::Transform> SyntheWaypointBase;
    engine::Ref<engine::GameObject> WorkerBag;

    // The objects of one tool (a field state); none outside 0..2.
    std::vector<engine::Ref<engine::GameObject>>* ToolObjectsOf(int tool) {
        return tool >= 0 && tool < static_cast<int>(Tools.size()) ? &Tools[static_cast<size_t>(tool)].Objs : nullptr;
    }
    // Shows the objects of `tool` and hides those of every other tool (-1: all hidden).
    void ShowTool(int tool);
    void HideSlashes();

    // An instance that goes with its wearer is counted off its template too.
    void OnDestroy() override;
};
