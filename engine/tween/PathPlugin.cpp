/*
 * Converts a tween's progress into a position on a path, with optional facing and waypoint
 * callbacks. Startup must run first: it fixes the points and measures the path into tables of
 * distance against curve parameter. Apply then turns progress into a distance, and PointAt looks
 * that distance up, which keeps the speed even although the segments differ in length. The last
 * reported waypoint is carried from one Apply to the next, so that points skipped in a long frame
 * are still reported.
 */
#include "engine/tween/PathPlugin.h"

#include <algorithm>
#include <cmath>

namespace engine {

void PathPlugin::Startup(TweenCore& core) {
    Vector3 start = getter ? getter() : Vector3::Zero();
    _points.clear();
    _points.push_back(start);
    // Relative waypoints are offsets from the start, not from one another.
    for (const Vector3& w : waypoints) _points.push_back(core.relative ? start + w : w);
    _pointDistance.assign(_points.size(), 0.0f);
    _sampleDistance.clear();
    _sampleParam.clear();
    _sampleDistance.push_back(0.0f);
    _sampleParam.push_back(0.0f);
    const int segments = static_cast<int>(_points.size()) - 1;
    // A straight segment needs only its end point measured; a curve is approximated by chords. A
    // resolution below 1 counts as 1.
    const int steps = type == PathType::CatmullRom ? std::max(1, resolution) : 1;
    float d = 0;
    for (int s = 0; s < segments; ++s) {
        Vector3 prev = _points[static_cast<size_t>(s)];
        for (int j = 1; j <= steps; ++j) {
            float u = static_cast<float>(j) / static_cast<float>(steps);
            Vector3 p = type == PathType::CatmullRom ? CatmullRom(s, u) : _points[static_cast<size_t>(s) + 1];
            d += Vector3::Distance(prev, p);
            prev = p;
            _sampleDistance.push_back(d);
            // The whole part is the segment and the fraction the place in it: halfway through
            // segment 2 is 2.5.
            _sampleParam.push_back(static_cast<float>(s) + u);
        }
        _pointDistance[static_cast<size_t>(s) + 1] = d;
    }
    _length = d;
    _lastWaypoint = -1;
}

// Passes through the points themselves: u = 0 gives point s and u = 1 gives point s + 1, while the
// neighbours on either side only shape the tangents.
Vector3 PathPlugin::CatmullRom(int s, float u) const {
    const int last = static_cast<int>(_points.size()) - 1;
    auto at = [&](int i) -> Vector3 {
        // Beyond the ends the path continues straight, mirroring its neighbour.
        if (i < 0) return _points[0] * 2.0f - _points[std::min(1, last)];
        if (i > last) return _points[static_cast<size_t>(last)] * 2.0f - _points[static_cast<size_t>(std::max(0, last - 1))];
        return _points[static_cast<size_t>(i)];
    };
    Vector3 p0 = at(s - 1), p1 = at(s), p2 = at(s + 1), p3 = at(s + 2);
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) * 0.5f;
}

Vector3 PathPlugin::PointAt(float distance) const {
    if (_points.empty()) return Vector3::Zero();
    if (_points.size() == 1 || distance <= 0.0f) return _points.front();
    if (distance >= _length) return _points.back();
    // First sample beyond the distance; the one before it starts the span holding it.
    auto it = std::upper_bound(_sampleDistance.begin(), _sampleDistance.end(), distance);
    // The first sample is 0 and the distance is above 0 here, so `hi` is at least 1 and `hi - 1`
    // is valid.
    size_t hi = static_cast<size_t>(it - _sampleDistance.begin());
    if (hi >= _sampleDistance.size()) return _points.back();
    size_t lo = hi - 1;
    float span = _sampleDistance[hi] - _sampleDistance[lo];
    float f = span > 0.0f ? (distance - _sampleDistance[lo]) / span : 0.0f;
    // Interpolates the parameter, not the position, so the result stays on the curve. With samples
    // at 0, 3 and 4 on a straight path, distance 3.5 gives f = 0.5 and parameter 1.5, the middle
    // of segment 1.
    float param = _sampleParam[lo] + (_sampleParam[hi] - _sampleParam[lo]) * f;
    // A parameter equal to the segment count belongs to the last segment with u = 1.
    int seg = std::min(static_cast<int>(std::floor(param)), static_cast<int>(_points.size()) - 2);
    float u = param - static_cast<float>(seg);
    if (type == PathType::CatmullRom) return CatmullRom(seg, u);
    const Vector3& a = _points[static_cast<size_t>(seg)];
    const Vector3& b = _points[static_cast<size_t>(seg) + 1];
    return a + (b - a) * u;
}

int PathPlugin::WaypointAt(float distance) const {
    // The last point reached: points at the same place (a path that starts where the tween
    // starts) are all reached together.
    auto it = std::upper_bound(_pointDistance.begin(), _pointDistance.end(), distance + 1e-5f);
    return static_cast<int>(it - _pointDistance.begin()) - 1;
}

// Returns false when a waypoint callback killed the tween or changed its stamp; the plugin's
// members aren't touched after that.
bool PathPlugin::Apply(TweenCore& core, float t, int loop) {
    if (_points.empty()) return true;
    // Progress is clamped, so an overshooting ease rests at the ends of the path.
    float d = std::clamp(t, 0.0f, 1.0f) * _length;
    Vector3 offset = loop > 0 ? (_points.back() - _points.front()) * static_cast<float>(loop) : Vector3::Zero();
    Vector3 pos = t >= 1.0f ? _points.back() : PointAt(d);
    if (setter) setter(pos + offset);
    if (orient && _length > 0.0f) {
        float ahead = lookAhead * _length;
        // Near the end there is nothing left ahead, so the direction is taken from behind. With
        // length 10 and a look-ahead of 0.01, the switch comes after distance 9.9. A direction too
        // short to be meaningful leaves the facing as it was.
        Vector3 dir = d + ahead <= _length ? PointAt(d + ahead) - pos : pos - PointAt(d - ahead);
        if (dir.SqrMagnitude() > 1e-12f) orient(Quaternion::LookRotation(dir, up));
    }
    int wp = WaypointAt(d);
    if (wp == _lastWaypoint) return true;
    const std::uint32_t stamp = core.stamp;
    int step = wp > _lastWaypoint ? 1 : -1;
    // Reports each index passed, in the direction of travel: from -1 to 2 it calls 0, 1, 2, and
    // from 3 to 1 it calls 2, 1.
    for (int i = _lastWaypoint + step; step > 0 ? i <= wp : i >= wp; i += step) {
        _lastWaypoint = i;
        if (!core.onWaypointChange) continue;
        // Moved out while it runs, like the other callbacks.
        std::function<void(int)> run = std::move(core.onWaypointChange);
        core.onWaypointChange = nullptr;
        run(i);
        if (!core.onWaypointChange) core.onWaypointChange = std::move(run);
        if (core.killed || core.stamp != stamp) return false;
    }
    return true;
}

void PathPlugin::OnLoopStart(TweenCore& core, int) {
    // A yoyo loop runs back from where it is, so it keeps its place; other loops report again from
    // index 0.
    if (core.loopType != LoopType::Yoyo) _lastWaypoint = -1;
}

void PathPlugin::Release() {
    getter = nullptr;
    setter = nullptr;
    orient = nullptr;
    waypoints.clear();
    up = Vector3::Up();
    lookAhead = 0.01f;
    type = PathType::Linear;
    resolution = 10;
    // Comes last, because the instance belongs to the pool from here on. The settings above are
    // reset for its next user, and Startup rebuilds the measured tables.
    PluginPool<PathPlugin>::Give(this);
}

}  // namespace engine
