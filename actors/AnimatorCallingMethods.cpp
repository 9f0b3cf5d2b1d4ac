/*
 * Connects a skin's animations to sounds and to actions of the human wearing it. Clip events
 * arrive at OnAnimationEvent and are sorted by function name, and named actions go through a fixed
 * table to Target. On the player's skin, Start also subscribes to the entry and end of the
 * watering and driving states, which start and stop their sounds. isPlayer has to be set before
 * Start, since the subscriptions are made only there.
 */
#include "actors/AnimatorCallingMethods.h"

#include <functional>
#include <map>

#include "actors/AnimatorAnimationEventExtension.h"
#include "actors/PlayerController.h"
#include "core/AudioClipPath.h"
#include "core/AudioMrg.h"
#include "engine/log/Log.h"

namespace {
// The actor's parameterless actions that clip events may ask for by name.
const std::map<std::string, std::function<void(HumanController&)>, std::less<>>& Actions() {
    // Built once, on the first call. Keys must match the strings in the clip data exactly. Each
    // action casts to PlayerController first, so for another kind of human a known name does
    // nothing and logs nothing.
    static const std::map<std::string, std::function<void(HumanController&)>, std::less<>> actions = {
        {"ChangeColor",
         [](HumanController& h) {
             if (auto* p = dynamic_cast<PlayerController*>(&h)) p->ChangeColor();
         }},
        {"ComputeFarmerMode",
         [](HumanController& h) {
             if (auto* p = dynamic_cast<PlayerController*>(&h)) p->ComputeFarmerMode();
         }},
        {"StopShaking",
         [](HumanController& h) {
             if (auto* p = dynamic_cast<PlayerController*>(&h)) p->StopShaking();
         }},
        {"ReleaseStick",
         [](HumanController& h) {
             if (auto* p = dynamic_cast<PlayerController*>(&h)) p->ReleaseStick();
         }},
    };
    return actions;
}
}  // namespace

void AnimatorCallingMethods::Start() {
    if (!animator) animator = GetComponent<engine::Animator>();
    engine::Animator* a = animator.Get();
    if (!isPlayer || !a) return;
    // The callbacks are stored outside this component, so they carry a handle and resolve it at
    // each call; once the component is gone they do nothing.
    engine::Ref<AnimatorCallingMethods> self(this);
    auto on = [self](void (AnimatorCallingMethods::*handler)()) {
        return [self, handler](engine::Animator&) {
            if (AnimatorCallingMethods* m = self.Get()) (m->*handler)();
        };
    };
    using E = AnimationEventType;
    // The last argument is the animator layer, which is part of the state's key: Irrigate is
    // watched on layer 1, the driving states on layer 0.
    AnimatorAnimationEventExtension::AddEvent(*a, "Irrigate", E::STATE_ENTER, on(&AnimatorCallingMethods::OnWater), 1);
    AnimatorAnimationEventExtension::AddEvent(*a, "Irrigate", E::STATE_END, on(&AnimatorCallingMethods::OnWaterEnd), 1);
    AnimatorAnimationEventExtension::AddEvent(*a, "driving_tuolaji", E::STATE_ENTER,
                                              on(&AnimatorCallingMethods::OnTuoLaJi), 0);
    AnimatorAnimationEventExtension::AddEvent(*a, "driving_tuolaji", E::STATE_END,
                                              on(&AnimatorCallingMethods::OnTuoLaJiEnd), 0);
    AnimatorAnimationEventExtension::AddEvent(*a, "driving_moto", E::STATE_ENTER, on(&AnimatorCallingMethods::OnMoto), 0);
    AnimatorAnimationEventExtension::AddEvent(*a, "driving_moto", E::STATE_END, on(&AnimatorCallingMethods::OnMotoEnd), 0);
}

// Covers a skin switched off in the middle of driving, when the end of the driving state may not
// be reported to stop these sounds.
void AnimatorCallingMethods::OnDisable() {
    Stop(AudioClipPath::tuolaji);
    Stop(AudioClipPath::moto);
}

// Events with any other function name are ignored without a log entry.
void AnimatorCallingMethods::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "CallFunction") CallFunction(e.stringParameter);
    else if (e.functionName == "OnHarvest") OnHarvest();
    else if (e.functionName == "OnSeed") OnSeed();
}

void AnimatorCallingMethods::CallFunction(const std::string& animEvent) {
    HumanController* target = Target.Get();
    // Without a target the event is dropped before its name is looked up, so even an unknown name
    // gives no warning.
    if (!target) return;
    auto it = Actions().find(animEvent);
    if (it == Actions().end()) {
        engine::Log::Warningf("Animation event asks '{}' of '{}', which has no such action", animEvent,
                              target->gameObject()->Name());
        return;
    }
    it->second(*target);
}

void AnimatorCallingMethods::Loop(std::string_view clip) {
    AudioMrg* audio = AudioMrg::instance;
    // The check keeps a state entered again from starting a clip that is already playing.
    if (audio && !audio->IsPlaying(clip)) audio->PlaySound(clip, true);
}

void AnimatorCallingMethods::Stop(std::string_view clip) {
    if (AudioMrg* audio = AudioMrg::instance) audio->StopSound(clip);
}

// Unlike Loop, this does not ask whether the clip is playing, so each harvest event on the
// player's skin requests the sound.
void AnimatorCallingMethods::OnHarvest() {
    if (AudioMrg* audio = AudioMrg::instance; audio && isPlayer) audio->PlaySound(AudioClipPath::harvest);
}

void AnimatorCallingMethods::OnSeed() {
    if (AudioMrg* audio = AudioMrg::instance; audio && isPlayer) audio->PlaySound(AudioClipPath::seed);
}

void AnimatorCallingMethods::OnWater() {
    if (isPlayer) Loop(AudioClipPath::water);
}
void AnimatorCallingMethods::OnWaterEnd() {
    if (isPlayer) Stop(AudioClipPath::water);
}
void AnimatorCallingMethods::OnTuoLaJi() {
    if (isPlayer) Loop(AudioClipPath::tuolaji);
}
void AnimatorCallingMethods::OnTuoLaJiEnd() {
    if (isPlayer) Stop(AudioClipPath::tuolaji);
}
void AnimatorCallingMethods::OnMoto() {
    if (isPlayer) Loop(AudioClipPath::moto);
}
void AnimatorCallingMethods::OnMotoEnd() {
    if (isPlayer) Stop(AudioClipPath::moto);
}
