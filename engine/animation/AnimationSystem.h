#pragma once
// Runs the enabled animators and legacy animations each frame, after the routines (and the
// AnimatePhysics animators in each fixed step, before the physics step).
namespace engine {

class Animator;
class Animation;

class AnimationSystem {
public:
    // Hooks the updates into the frame loop. Once.
    static void Install();
    static void Add(Animator* a);
    static void Remove(Animator* a);
    static void Add(Animation* a);
    static void Remove(Animation* a);
    // The frame's and the fixed step's updates (the loop calls them; tests may too).
    static void UpdateFrame();
    static void UpdateFixed();
};

}  // namespace engine
