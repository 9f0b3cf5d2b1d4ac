/*
 * Binds text names to the members that scene data may set on the animator and the legacy
 * animation, and makes the event handler component known by name.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEventHandlers.h"
#include "engine/animation/Animator.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

void RegisterAnimationTypes() {
    RegisterSceneTypes();  // the bases
    // The quoted strings are the keys used in scene data, so a member can be renamed freely while
    // its string has to stay.
    Reflect<Animator>("Engine.Animator")
        .Base<Behaviour>()
        .Field("Controller", &Animator::Controller)
        .Field("Speed", &Animator::Speed)
        .Field("UpdateMode", &Animator::UpdateMode)
        .Field("KeepStateOnDisable", &Animator::KeepStateOnDisable);
    Reflect<Animation>("Engine.Animation")
        .Base<Behaviour>()
        .Field("Clips", &Animation::Clips)
        .Field("DefaultClip", &Animation::DefaultClip)
        .Field("PlayAutomatically", &Animation::PlayAutomatically)
        .Field("Wrap", &Animation::Wrap);
    Reflect<AnimationEventHandlers>("Engine.AnimationEventHandlers").Base<Behaviour>();
}

}  // namespace engine
