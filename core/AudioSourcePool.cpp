/*
 * Moves sources between a free queue and an in-use list. Play takes the longest-waiting free
 * source, or creates one, and appends it to the in-use list; stopping a source does not free it,
 * as only CheckInUse moves it back. Both lists hold references that can go null when the scene
 * destroys a source, so every reader tests them first.
 */
#include "core/AudioSourcePool.h"

#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"

using engine::AudioSource;

AudioSource* AudioSourcePool::Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    // Several plays in one frame share a single sweep. A source that stops after that sweep waits
    // for a later frame's play, or a direct CheckInUse call, to be reclaimed.
    if (engine::Time::FrameCount() != lastCheckFrame) {
        lastCheckFrame = engine::Time::FrameCount();
        CheckInUse();
    }
    AudioSource* source = nullptr;
    // Destroyed sources are discarded on the way: with a dead entry ahead of a live one, the first
    // pass drops the dead one and the second returns the live one.
    while (!source && !audioSources.empty()) {
        source = audioSources.front().Get();
        audioSources.pop_front();
    }
    if (!source) {
        engine::GameObject* go = engine::GameObject::Create("audio Source", _owner.Get());
        source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->outputAudioMixerGroup = _group;
    }
    inuse.emplace_back(source);
    source->clip = clip;
    source->loop = loop;
    source->Play();
    return source;
}

void AudioSourcePool::CheckInUse() {
    for (auto it = inuse.begin(); it != inuse.end();) {
        AudioSource* source = it->Get();
        if (!source) {
            it = inuse.erase(it);
        } else if (!source->isPlaying()) {
            audioSources.push_back(*it);
            it = inuse.erase(it);
        } else {
            ++it;
        }
    }
}

AudioSource* AudioSourcePool::GetInUse(const std::shared_ptr<engine::AudioClip>& clip) {
    for (auto& ref : inuse)
        if (AudioSource* source = ref.Get(); source && source->clip == clip) return source;
    return nullptr;
}

bool AudioSourcePool::IsPlaying(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource* source = GetInUse(clip);
    return source && source->isPlaying();
}

bool AudioSourcePool::IsMute(const std::shared_ptr<engine::AudioClip>& clip) {
    AudioSource* source = GetInUse(clip);
    return source && source->mute;
}

void AudioSourcePool::Stop(const std::shared_ptr<engine::AudioClip>& clip) {
    for (auto& ref : inuse)
        if (AudioSource* source = ref.Get(); source && source->clip == clip) source->Stop();
}
