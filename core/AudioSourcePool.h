#pragma once
// Audio sources lent out to play clips, reclaimed at most once a frame when they have finished.
// New sources are made as objects named "audio Source" under the owner, routed to its group.
#include <deque>
#include <list>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

class AudioSourcePool {
public:
    AudioSourcePool(engine::Transform* owner, std::shared_ptr<engine::AudioMixerGroup> group)
        : _owner(owner), _group(std::move(group)) {}

    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    bool IsPlaying(const std::shared_ptr<engine::AudioClip>& clip);
    bool IsMute(const std::shared_ptr<engine::AudioClip>& clip);
    void Stop(const std::shared_ptr<engine::AudioClip>& clip);
    // Finished sources go back to the free queue.
    void CheckInUse();
    // The first source in use holding that clip, or none.
    engine::AudioSource* GetInUse(const std::shared_ptr<engine::AudioClip>& clip);

    int FreeCount() const { return static_cast<int>(audioSources.size()); }
    int InUseCount() const { return static_cast<int>(inuse.size()); }

private:
    std::deque<engine::Ref<engine::AudioSource>> audioSources;
    std::list<engine::Ref<engine::AudioSource>> inuse;  // oldest first
    int lastCheckFrame = -1;
    engine::Ref<engine::Transform> _owner;
    std::shared_ptr<engine::AudioMixerGroup> _group;
};
