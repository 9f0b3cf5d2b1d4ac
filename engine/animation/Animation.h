#pragma once
// Legacy clip playback: named clips played, cross-faded and stopped by name. A clip plays by
// its wrap mode (the component's when the clip says Default): Once stops at the end, Loop and
// PingPong go on, ClampForever holds the last frame and counts as playing. Clip events go to
// the object's IAnimationEventReceiver behaviours.
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/PoseMixer.h"
#include "engine/scene/Component.h"

namespace engine {

class Animation : public Behaviour {
public:
    ~Animation() override;

    // Resource paths of the clips (scene data); each is known by its clip's name.
    std::vector<std::string> Clips;
    // The clip Play() and PlayAutomatically start; the first clip when empty.
    std::string DefaultClip;
    bool PlayAutomatically = true;
    WrapMode Wrap = WrapMode::Once;

    void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name = {});
    int ClipCount() const { return static_cast<int>(_states.size()); }

    // Plays a clip at once and stops the others; a clip already playing goes on where it is.
    // False for an unknown name.
    bool Play(std::string_view name = {});
    // Fades the clip in and the others out over fadeLength seconds.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops (and rewinds) every clip, or one.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    bool IsPlaying() const;
    // Seconds into a playing clip (0 for an unknown one).
    float GetTime(std::string_view name) const;

    // Moves playback on by deltaTime seconds now.
    void Advance(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        float time = 0;
        float weight = 0;
        float target = 0;
        float fadeRate = 0;
        bool enabled = false;
    };
    State* Find(std::string_view name);
    const State* Find(std::string_view name) const;
    WrapMode ModeOf(const State& s) const;

    std::vector<State> _states;
    PoseMixer _mixer;
    bool _bound = false;
    std::set<std::string> _unheard;
};

}  // namespace engine
