/*
 * Builds a clip from its entry in the JSON table, replacing what is missing or unusable with
 * defaults. LoadResource reads the table and hands it to FromTable, which finds the entry and
 * passes its values to the constructor, where the length gets its final check.
 */
#include "engine/video/VideoClip.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/ColorUtility.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {
// Shorter clips would loop every frame.
constexpr double MinLength = 0.1;
}

// The length ends up finite and at least MinLength: 8.5 stays, while 0.05, a negative number, NaN
// or infinity becomes 0.1.
VideoClip::VideoClip(std::string name, double length, Color color, std::string picture)
    : _name(std::move(name)),
      _length(std::isfinite(length) && length >= MinLength ? length : MinLength),
      _color(color),
      _picture(std::move(picture)) {}

std::shared_ptr<VideoClip> VideoClip::FromTable(const Json* table, std::string_view name) {
    const Color grey = Color::Gray();
    const Json* entry = nullptr;
    if (table && table->is_object())
        if (auto it = table->find(std::string(name)); it != table->end() && it->is_object()) entry = &*it;
    // Covers a null table, one that is not an object, and an entry that is not an object.
    if (!entry) {
        Log::Debugf("Video clip '{}' is not in the clip table; it plays {} s in grey", name, DefaultLength);
        return std::make_shared<VideoClip>(std::string(name), DefaultLength, grey);
    }
    double length = DefaultLength;
    Color color = grey;
    std::string picture;
    // Each key is checked alone, so a bad length still keeps a good colour.
    if (auto it = entry->find("length"); it != entry->end()) {
        if (it->is_number()) length = it->get<double>();
        else Log::Warningf("Video clip '{}': length is not a number", name);
    }
    if (auto it = entry->find("color"); it != entry->end()) {
        if (!it->is_string() || !ColorUtility::TryParseHtmlString(it->get<std::string>(), color))
            Log::Warningf("Video clip '{}': colour is not a colour", name);
    }
    if (auto it = entry->find("picture"); it != entry->end() && it->is_string()) picture = it->get<std::string>();
    return std::make_shared<VideoClip>(std::string(name), length, color, std::move(picture));
}

std::shared_ptr<VideoClip> VideoClip::LoadResource(std::string_view name) {
    auto table = Resources::LoadJson(TablePath);
    return FromTable(table ? &*table : nullptr, name);
}

}  // namespace engine
