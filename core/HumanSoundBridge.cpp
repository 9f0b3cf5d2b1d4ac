/*
 * Start looks up the sound component, and later clip events are matched by function name to one of
 * three Play methods, which forward to it. Each method asks the reference for the component again
 * and does nothing when there is none. Other event names are ignored.
 */
#include "core/HumanSoundBridge.h"

#include "engine/scene/GameObject.h"

void HumanSoundBridge::Start() { _humanSoundController = GetComponent<HumanSoundController>(); }

void HumanSoundBridge::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "PlayFootStep") PlayFootStep();
    else if (e.functionName == "PlaySwing") PlaySwing();
    else if (e.functionName == "PlayStartFishing") PlayStartFishing();
}

void HumanSoundBridge::PlayFootStep() {
    if (HumanSoundController* sound = _humanSoundController.Get()) sound->FootStep();
}

void HumanSoundBridge::PlaySwing() {
    if (HumanSoundController* sound = _humanSoundController.Get()) sound->Swing();
}

void HumanSoundBridge::PlayStartFishing() {
    if (HumanSoundController* sound = _humanSoundController.Get()) sound->StartFishing();
}
