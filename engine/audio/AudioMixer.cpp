/*
 * Builds a mixer from JSON or from code and maps parameter names to group volumes. LoadResource
 * fetches the document and FromJson fills a mixer made by Create, groups first and exposed
 * parameters second, because ExposeVolume can only bind to a group that already exists. The mixer
 * owns its groups, while each group refers back to it weakly, so the two don't keep each other
 * alive.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace engine {

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
    std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
    // Master() returns the front of the list, so this group must go in before any other. It is
    // added here and not in the constructor because the group's weak reference needs a shared
    // pointer that already owns the mixer.
    mixer->_groups.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr, mixer));
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::FromJson(const Json& doc, std::string name) {
    if (!doc.is_object()) {
        Log::Warningf("Audio mixer '{}' is not a JSON object", name);
        return nullptr;
    }
    auto mixer = Create(std::move(name));
    try {
        if (auto it = doc.find("groups"); it != doc.end() && it->is_array()) {
            for (const Json& g : *it) {
                std::string groupName = g.value("name", std::string());
                if (groupName.empty()) {
                    Log::Warningf("Audio mixer '{}': a group has no name", mixer->_name);
                    continue;
                }
                std::string parentName = g.value("parent", std::string("Master"));
                // Groups are resolved in file order, so a parent must be listed before its
                // children. With "Music" under "Sounds" listed ahead of "Sounds", Music is skipped
                // with a warning.
                auto parent = mixer->FindGroup(parentName);
                if (!parent) {
                    Log::Warningf("Audio mixer '{}': group '{}' names an unknown parent '{}'", mixer->_name, groupName,
                                  parentName);
                    continue;
                }
                // An entry called "Master" only adjusts the existing root. A repeated name gets
                // the first group back from AddGroup, keeping its first parent, and only its
                // volume can change.
                auto group = groupName == "Master" ? mixer->Master() : mixer->AddGroup(groupName, parent);
                if (g.contains("volume")) group->SetVolumeDecibels(g.at("volume").get<float>());
            }
        }
        if (auto it = doc.find("exposed"); it != doc.end() && it->is_object())
            for (auto& [param, group] : it->items())
                if (!mixer->ExposeVolume(param, group.get<std::string>()))
                    Log::Warningf("Audio mixer '{}': parameter '{}' names an unknown group", mixer->_name, param);
    } catch (const std::exception& ex) {
        // A value of the wrong type, such as text for a volume, throws and discards the whole
        // mixer, unlike an unknown name, which costs just its own entry.
        Log::Warningf("Audio mixer '{}' could not be read: {}", mixer->_name, ex.what());
        return nullptr;
    }
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadResource(std::string_view path) {
    auto doc = Resources::LoadJson(path);
    if (!doc) {
        Log::Warningf("Audio mixer not found: {}", path);
        return nullptr;
    }
    return FromJson(*doc, std::string(path));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    if (auto existing = FindGroup(name)) return existing;
    auto group = std::make_shared<AudioMixerGroup>(name, parent ? parent : Master(), weak_from_this());
    _groups.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : _groups)
        if (g->Name() == name) return g;
    return nullptr;
}

bool AudioMixer::ExposeVolume(std::string parameter, std::string_view groupName) {
    auto group = FindGroup(groupName);
    if (!group) return false;
    // Exposing the same parameter again points it at the newer group.
    _exposed[std::move(parameter)] = std::move(group);
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    auto it = _exposed.find(parameter);
    if (it == _exposed.end()) {
        Log::Warningf("Audio mixer '{}' has no exposed parameter '{}'", _name, parameter);
        return false;
    }
    it->second->SetVolumeDecibels(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    auto it = _exposed.find(parameter);
    // An unknown name leaves `value` untouched and, unlike in SetFloat, logs nothing.
    if (it == _exposed.end()) return false;
    value = it->second->VolumeDecibels();
    return true;
}

}  // namespace engine
