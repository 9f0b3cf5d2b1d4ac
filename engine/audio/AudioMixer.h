#pragma once
// A mixer: a tree of groups under "Master" and volume parameters exposed by name
// ("SFXVolume", "MusicVolume"), set in decibels. Scene data names a mixer by resource path;
// the file is JSON:
//   {"groups": [{"name": "SFX", "parent": "Master", "volume": 0}, {"name": "Music"}],
//    "exposed": {"SFXVolume": "SFX", "MusicVolume": "Music"}}
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/json/Json.h"

namespace engine {

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // A mixer with only its "Master" group.
    static std::shared_ptr<AudioMixer> Create(std::string name);
    // Null with a warning when the description is unusable; unknown groups are reported and skipped.
    static std::shared_ptr<AudioMixer> FromJson(const Json& doc, std::string name);
    // What Resources::Load<AudioMixer> calls.
    static std::shared_ptr<AudioMixer> LoadResource(std::string_view path);

    const std::string& Name() const { return _name; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return _groups.front(); }
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return _groups; }

    // A new group under `parent` (Master when none); an existing name is returned as it is.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;

    // Exposes a group's volume under a parameter name.
    bool ExposeVolume(std::string parameter, std::string_view groupName);
    // Sets an exposed parameter in decibels; false (and a warning) for an unknown name.
    bool SetFloat(std::string_view parameter, float value);
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    explicit AudioMixer(std::string name) : _name(std::move(name)) {}
    std::string _name;
    std::vector<std::shared_ptr<AudioMixerGroup>> _groups;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> _exposed;
};

}  // namespace engine
