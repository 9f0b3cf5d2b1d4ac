#pragma once
// A clip: keyframes of the position, rotation and scale of named transforms below the
// animated object (paths like "Body/Arm"; "" is the object itself), played with linear
// interpolation (rotations along the shorter arc), and events at given times.
//
// As data:
//   {"name": "Seeding", "length": 1.0, "wrapMode": "Loop",
//    "curves": [{"path": "Body/Arm", "property": "rotation",
//                "keys": [[0, 0, 0, 0], [0.5, 40, 0, 0], [1, 0, 0, 0]]}],
//    "events": [{"time": 0.5, "function": "OnSeed", "string": ""}]}
// A key is [time, x, y, z] (rotations as Euler degrees, or [time, x, y, z, w] as a
// quaternion), or {"time": t, "value": [...]}. "length" defaults to the last key's time.
// Wrap modes: "Default", "Once", "Loop", "PingPong", "ClampForever" ("Clamp" reads as
// ClampForever).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/json/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
enum class ClipProperty { Position, Rotation, Scale };

struct ClipKey {
    float Time = 0;
    Vector3 Value;
    Quaternion Rotation = Quaternion::Identity();
};

struct ClipCurve {
    std::string Path;
    ClipProperty Property = ClipProperty::Position;
    std::vector<ClipKey> Keys;  // by time

    Vector3 SampleVector(float time) const;
    Quaternion SampleRotation(float time) const;
};

class AnimationClip {
public:
    std::string Name;
    float Length = 0;
    WrapMode Wrap = WrapMode::Default;
    std::vector<ClipCurve> Curves;
    std::vector<AnimationEvent> Events;  // by time

    bool IsLooping(WrapMode mode = WrapMode::Default) const;
    // The clip time shown at play time t (seconds since the clip started).
    float ClipTime(float t, WrapMode mode = WrapMode::Default) const;
    // The events passed while play time went forward from a (included) to b (excluded),
    // in order. A clip that does not loop fires its events once; one at its very end fires
    // when play reaches the end.
    void EventsBetween(float a, float b, bool looping, std::vector<const AnimationEvent*>& out) const;

    // Null (with a warning naming `where`) when the data is not a clip.
    static std::shared_ptr<AnimationClip> Parse(const Json& j, std::string_view where = "clip");
    static std::shared_ptr<AnimationClip> LoadResource(std::string_view path);
};

const char* WrapModeName(WrapMode mode);
bool ParseWrapMode(std::string_view text, WrapMode& out);

}  // namespace engine
