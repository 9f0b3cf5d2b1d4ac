#pragma once
// A video clip by name. No film is decoded: the clip has a length and a placeholder picture
// (a colour, and optionally a sprite name the interface can show), read from the table
// "Video/Clips" under data/:
//   {"WorldPreview1": {"length": 8.5, "color": "#7FBF5A", "picture": "sprites/World1"}}
// A name missing from the table plays for DefaultLength seconds in grey.
#include <memory>
#include <string>
#include <string_view>

#include "engine/json/Json.h"
#include "engine/math/Color.h"

namespace engine {

class VideoClip {
public:
    static constexpr double DefaultLength = 5.0;
    static constexpr std::string_view TablePath = "Video/Clips";

    VideoClip(std::string name, double length, Color color, std::string picture = {});

    // What Resources::Load<VideoClip> calls: the clip's entry in the table.
    static std::shared_ptr<VideoClip> LoadResource(std::string_view name);
    // The clip of that name from a table already read (a missing or bad entry gives the default).
    static std::shared_ptr<VideoClip> FromTable(const Json* table, std::string_view name);

    const std::string& Name() const { return _name; }
    double length() const { return _length; }
    const Color& color() const { return _color; }
    const std::string& picture() const { return _picture; }

private:
    std::string _name;
    double _length;
    Color _color;
    std::string _picture;
};

}  // namespace engine
