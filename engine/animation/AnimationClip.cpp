/*
 * Builds clips from JSON and answers what a clip shows and fires at a given play time.
 * LoadResource fetches the data and Parse turns it into curves, events and a length, dropping bad
 * entries with a warning rather than failing the clip. Parse also sorts keys and events by time,
 * which the sampling and event code relies on. In playback, ClipTime folds the play time into the
 * clip for the samplers, while EventsBetween takes the unfolded time.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/json/MathJson.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

// Index of the last key at or before t (keys non-empty).
size_t KeyBefore(const std::vector<ClipKey>& keys, float t) {
    // Finds the first key later than t and steps back one. With keys at 0, 0.5 and 1, t = 0.5
    // gives index 1, and a t before the first key gives 0. Keys must be in time order.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const ClipKey& k) { return v < k.Time; });
    return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

// One field of the keys at t: held before the first key and after the last, blended between
// the two keys around t.
template <class T, class Blend>
T Sample(const std::vector<ClipKey>& keys, float t, T ClipKey::*field, const T& none, Blend blend) {
    if (keys.empty()) return none;
    size_t i = KeyBefore(keys, t);
    // Covers a t past the last key, before the first, or exactly on a key, so blending needs no
    // range checks.
    if (i + 1 >= keys.size() || t <= keys[i].Time) return keys[i].*field;
    const ClipKey& a = keys[i];
    const ClipKey& b = keys[i + 1];
    float span = b.Time - a.Time;
    // For keys at 0 and 0.5, t = 0.2 gives u = 0.4, so a value going from 0 to 40 reads 16. The
    // span test avoids dividing by zero.
    float u = span > 0 ? (t - a.Time) / span : 1.0f;
    return blend(a.*field, b.*field, u);
}

// Both key forms become one flat list with the time first: {"time": 0.5, "value": [40, 0, 0]}
// reads as 0.5, 40, 0, 0. On false, the caller skips this key and keeps the others.
bool ReadKey(const Json& k, ClipProperty prop, ClipKey& out, std::string_view where) {
    std::vector<float> v;
    try {
        if (k.is_array()) {
            for (const auto& x : k) v.push_back(x.get<float>());
        } else if (k.is_object() && k.contains("time") && k.contains("value")) {
            v.push_back(k.at("time").get<float>());
            const Json& val = k.at("value");
            if (!val.is_array()) throw std::runtime_error("value is not a list");
            for (const auto& x : val) v.push_back(x.get<float>());
        } else {
            throw std::runtime_error("a key is [time, x, y, z] or {time, value}");
        }
    } catch (const std::exception& ex) {
        Log::Warningf("{}: key ignored ({})", where, ex.what());
        return false;
    }
    // Five numbers are accepted only for rotations, where the last four are a quaternion; four
    // numbers mean time plus x, y, z for any property.
    bool quat = prop == ClipProperty::Rotation && v.size() == 5;
    if (v.size() != 4 && !quat) {
        Log::Warningf("{}: key ignored (it has {} numbers)", where, v.size());
        return false;
    }
    out.Time = v[0];
    out.Value = Vector3(v[1], v[2], v[3]);
    // Written quaternions may not have unit length, which Slerp expects, so they are normalized
    // here.
    if (prop == ClipProperty::Rotation)
        out.Rotation = quat ? Quaternion(v[1], v[2], v[3], v[4]).Normalized() : Quaternion::Euler(v[1], v[2], v[3]);
    return true;
}

}  // namespace

const char* WrapModeName(WrapMode mode) {
    switch (mode) {
        case WrapMode::Default: return "Default";
        case WrapMode::Once: return "Once";
        case WrapMode::Loop: return "Loop";
        case WrapMode::PingPong: return "PingPong";
        case WrapMode::ClampForever: return "ClampForever";
    }
    return "Default";
}

// On false, out is left untouched; Parse depends on this to keep the clip's Default mode after an
// unknown name.
bool ParseWrapMode(std::string_view text, WrapMode& out) {
    if (text == "Default") out = WrapMode::Default;
    else if (text == "Once") out = WrapMode::Once;
    else if (text == "Loop") out = WrapMode::Loop;
    else if (text == "PingPong") out = WrapMode::PingPong;
    else if (text == "ClampForever" || text == "Clamp") out = WrapMode::ClampForever;
    else return false;
    return true;
}

Vector3 ClipCurve::SampleVector(float t) const {
    return Sample(Keys, t, &ClipKey::Value, Vector3::Zero(),
                  [](const Vector3& a, const Vector3& b, float u) { return Vector3::LerpUnclamped(a, b, u); });
}

Quaternion ClipCurve::SampleRotation(float t) const {
    return Sample(Keys, t, &ClipKey::Rotation, Quaternion::Identity(),
                  [](const Quaternion& a, const Quaternion& b, float u) { return Quaternion::Slerp(a, b, u); });
}

bool AnimationClip::IsLooping(WrapMode mode) const {
    WrapMode m = mode == WrapMode::Default ? Wrap : mode;
    return m == WrapMode::Loop || m == WrapMode::PingPong;
}

float AnimationClip::ClipTime(float t, WrapMode mode) const {
    WrapMode m = mode == WrapMode::Default ? Wrap : mode;
    // Returning early keeps a zero length out of the wrapping maths. With Length 2 and t = 2.5,
    // Loop shows 0.5, PingPong 1.5 and the other modes 2.
    if (Length <= 0) return 0;
    switch (m) {
        case WrapMode::Loop: return Mathf::Repeat(t, Length);
        case WrapMode::PingPong: return Mathf::PingPong(t, Length);
        default: return std::clamp(t, 0.0f, Length);
    }
}

void AnimationClip::EventsBetween(float a, float b, bool looping, std::vector<const AnimationEvent*>& out) const {
    // The negated test also rejects a step that is empty, backward or NaN.
    if (Events.empty() || !(b > a)) return;
    if (!looping || Length <= 0) {
        float end = Length > 0 ? Length : 0;
        for (const AnimationEvent& e : Events) {
            // An explicit length may be shorter than an event's time, so with Length 1 an event at
            // 1.4 counts as 1. With Length 0 each event counts as 0 and fires on a step that
            // starts there.
            float te = std::clamp(e.time, 0.0f, end);
            if ((a <= te && te < b) || (te >= end && a < end && b >= end)) out.push_back(&e);
        }
        return;
    }
    // Once per pass over each event, in time order; a very long step fires at most 100 passes.
    float first = std::floor(a / Length);
    float last = std::floor(b / Length);
    // Keeps the latest passes of a huge step and drops the earliest.
    if (last - first > 100) first = last - 100;
    for (float k = first; k <= last; k += 1) {
        for (const AnimationEvent& e : Events) {
            // Moves the event into pass k. With Length 2 and a step from 1.9 to 2.6, passes 0 and
            // 1 are tried, and an event at 0.5 fires through its pass 1 time of 2.5.
            float t = std::clamp(e.time, 0.0f, Length) + k * Length;
            if (a <= t && t < b) out.push_back(&e);
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(const Json& j, std::string_view where) {
    if (!j.is_object()) {
        Log::Warningf("{}: a clip is an object, got {}", where, JsonTypeName(j));
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    JsonRead(j, "name", clip->Name, where);
    std::string wrap;
    if (JsonRead(j, "wrapMode", wrap, where) && !ParseWrapMode(wrap, clip->Wrap))
        Log::Warningf("{}: unknown wrap mode '{}'", where, wrap);
    bool loop = false;
    // A true "loop" overrides "wrapMode"; a false one leaves the parsed mode alone.
    if (JsonRead(j, "loop", loop, where) && loop) clip->Wrap = WrapMode::Loop;
    float lastKey = 0;
    if (auto it = j.find("curves"); it != j.end() && it->is_array()) {
        for (const Json& c : *it) {
            ClipCurve curve;
            // A curve that names no property animates position.
            std::string prop = "position";
            JsonRead(c, "path", curve.Path, where);
            JsonRead(c, "property", prop, where);
            if (prop == "position") curve.Property = ClipProperty::Position;
            else if (prop == "rotation") curve.Property = ClipProperty::Rotation;
            else if (prop == "scale") curve.Property = ClipProperty::Scale;
            else {
                Log::Warningf("{}: curve of '{}' ignored (unknown property '{}')", where, curve.Path, prop);
                continue;
            }
            if (auto keys = c.find("keys"); keys != c.end() && keys->is_array())
                for (const Json& k : *keys) {
                    ClipKey key;
                    if (ReadKey(k, curve.Property, key, where)) curve.Keys.push_back(key);
                }
            // KeyBefore's binary search needs this order. The stable sort keeps keys of equal time
            // in file order, so two keys at 0.5 make a jump: the blend runs towards the first, and
            // from 0.5 on the second applies.
            std::stable_sort(curve.Keys.begin(), curve.Keys.end(),
                             [](const ClipKey& x, const ClipKey& y) { return x.Time < y.Time; });
            // Dropping empty curves makes the back() below valid and means a parsed clip's curves
            // have at least one key.
            if (curve.Keys.empty()) continue;
            lastKey = std::max(lastKey, curve.Keys.back().Time);
            clip->Curves.push_back(std::move(curve));
        }
    }
    if (auto it = j.find("events"); it != j.end() && it->is_array()) {
        for (const Json& e : *it) {
            AnimationEvent ev;
            JsonRead(e, "time", ev.time, where);
            JsonRead(e, "function", ev.functionName, where);
            JsonRead(e, "string", ev.stringParameter, where);
            JsonRead(e, "float", ev.floatParameter, where);
            JsonRead(e, "int", ev.intParameter, where);
            if (ev.functionName.empty()) {
                Log::Warningf("{}: event at {} without a function ignored", where, ev.time);
                continue;
            }
            // Events count towards the default length too: a last key at 1 and an event at 1.5
            // give 1.5.
            lastKey = std::max(lastKey, ev.time);
            clip->Events.push_back(std::move(ev));
        }
        std::stable_sort(clip->Events.begin(), clip->Events.end(),
                         [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
    }
    clip->Length = lastKey;
    JsonRead(j, "length", clip->Length, where);
    // Turns a negative or NaN length into 0, which the timing methods handle as a special case.
    if (!(clip->Length >= 0)) clip->Length = 0;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadResource(std::string_view path) {
    auto json = Resources::LoadJson(path);
    if (!json) {
        Log::Warningf("Animation clip '{}' not found", path);
        return nullptr;
    }
    auto clip = Parse(*json, path);
    // Animation finds its clips by name, so an unnamed clip takes the last part of its path:
    // "anims/worker/Seeding" becomes "Seeding".
    if (clip && clip->Name.empty()) {
        size_t slash = path.rfind('/');
        clip->Name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    }
    return clip;
}

}  // namespace engine
