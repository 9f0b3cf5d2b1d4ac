#pragma once
// Short silent-back-end clips and a farm sound manager built from them, for any test that
// listens for the farm's sounds by name.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/FarmSoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace pf::test {

// A clip of `seconds` at 1000 samples a second, all at `level`.
inline std::shared_ptr<engine::AudioClip> TestClip(const std::string& name, float seconds, float level = 0.1f) {
    return engine::AudioClip::FromSamples(name, 1000, 1,
                                          std::vector<float>(static_cast<size_t>(seconds * 1000), level));
}

// A farm sound manager with one source per sound name, each playing its clip; made in one
// batch so the mixer is in place before it wakes.
inline FarmSoundManager* MakeFarmSounds(
    const std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>>& sounds,
    std::shared_ptr<engine::AudioMixer> mixer = nullptr) {
    auto& scenes = engine::SceneManager::Instance();
    scenes.BeginBatch();
    auto* manager = engine::GameObject::Create("FarmSoundManager")->AddComponent<FarmSoundManager>();
    manager->Mixer = std::move(mixer);
    for (const auto& [name, clip] : sounds) {
        auto* source = engine::GameObject::Create(name, manager->transform())->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = clip;
    }
    scenes.EndBatch();
    return manager;
}

}  // namespace pf::test
