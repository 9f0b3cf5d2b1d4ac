/*
 * Advances the registered animators and animations from two loop hooks, one per frame and one in
 * the physics stage. Components add and remove themselves, and the lists hold plain pointers, so
 * each must be removed before it dies. An animator's UpdateMode picks its hook and clock;
 * animations run only in the frame hook, on scaled time.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
struct Lists {
    std::vector<Animator*> animators;
    std::vector<Animation*> animations;
};
Lists& L() {
    static Lists* l = new Lists();  // outlives the scene's objects
    return *l;
}

// Advancing can run handlers that add, remove or destroy components, so passes walk a copy of
// references that turn null on destruction.
template <typename T>
std::vector<Ref<T>> Snapshot(const std::vector<T*>& list) {
    return std::vector<Ref<T>>(list.begin(), list.end());
}
}  // namespace

void AnimationSystem::Install() {
    // A second call would otherwise add the hooks again and advance everything twice.
    static bool installed = false;
    if (installed) return;
    installed = true;
    RegisterAnimationTypes();
    Loop::AddHook(FrameStage::Routines, [] { UpdateFrame(); }, 100, "animation.frame");
    Loop::AddHook(FrameStage::Physics, [] { UpdateFixed(); }, -100, "animation.fixed");
}

void AnimationSystem::Add(Animator* a) {
    auto& v = L().animators;
    // A duplicate entry would be advanced twice in each pass.
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}
void AnimationSystem::Remove(Animator* a) { std::erase(L().animators, a); }
void AnimationSystem::Add(Animation* a) {
    auto& v = L().animations;
    if (std::find(v.begin(), v.end(), a) == v.end()) v.push_back(a);
}
void AnimationSystem::Remove(Animation* a) { std::erase(L().animations, a); }

void AnimationSystem::UpdateFrame() {
    for (auto& ref : Snapshot(L().animators)) {
        Animator* a = ref.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        if (a->UpdateMode == AnimatorUpdateMode::Normal) a->Advance(Time::DeltaTime());
        else if (a->UpdateMode == AnimatorUpdateMode::UnscaledTime) a->Advance(Time::UnscaledDeltaTime());
    }
    // Taken after the animators have run, so an animation they enabled still advances this frame.
    for (auto& ref : Snapshot(L().animations)) {
        Animation* a = ref.Get();
        if (a && a->isActiveAndEnabled()) a->Advance(Time::DeltaTime());
    }
}

void AnimationSystem::UpdateFixed() {
    for (auto& ref : Snapshot(L().animators)) {
        Animator* a = ref.Get();
        // The frame pass skips this mode, so no animator is advanced by both hooks under one mode.
        if (a && a->isActiveAndEnabled() && a->UpdateMode == AnimatorUpdateMode::AnimatePhysics)
            a->Advance(Time::FixedDeltaTime());
    }
}

}  // namespace engine
