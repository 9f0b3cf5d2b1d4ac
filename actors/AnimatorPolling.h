#pragma once
// Turns an animator's state changes into callbacks by looking at each layer every physics
// step: a state entered (when a fade into it starts, or at once), a fade into it ended, a fade
// out of it started, and the state left. A state entered and left between two steps raises
// nothing.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "actors/AnimationEventType.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

class AnimatorPolling : public engine::Behaviour {
public:
    using Callback = std::function<void(engine::Animator&)>;

    // The key of a state: the animator's hash of layer name + "." + state name.
    static int StateKey(const engine::Animator& animator, std::string_view stateName, int layer);

    // Adds `callback` after any already there for that state and moment; an unknown moment is
    // ignored.
    void AddEvent(std::string_view stateName, AnimationEventType eventType, Callback callback, int layer);

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    void Run(std::map<int, std::vector<Callback>>& table, int key);

    engine::Ref<engine::Animator> _animator;
    std::vector<bool> _wasInTransition;
    std::vector<int> _currentState;  // full path hash per layer
    std::map<int, std::vector<Callback>> _onStateEnterClbk;
    std::map<int, std::vector<Callback>> _onStateExitClbk;
    std::map<int, std::vector<Callback>> _onStateEnterTransitionEndClbk;
    std::map<int, std::vector<Callback>> _onStateExitTransitionStartClbk;
};
