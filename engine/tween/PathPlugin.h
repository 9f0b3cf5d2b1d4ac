#pragma once
// Moves a position along waypoints at an even speed (engine-internal): straight segments or a
// Catmull-Rom curve measured in `resolution` steps per segment. The path starts where the
// value is when the tween starts; waypoint i of the callback counts that start as 0.
#include <functional>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/tween/TweenPlugin.h"

namespace engine {

class PathPlugin final : public TweenPlugin {
public:
    std::function<Vector3()> getter;
    std::function<void(const Vector3&)> setter;
    std::function<void(const Quaternion&)> orient;  // faces along the path when set
    Vector3 up = Vector3::Up();
    float lookAhead = 0.01f;                       // share of the path looked ahead to face
    std::vector<Vector3> waypoints;
    PathType type = PathType::Linear;
    int resolution = 10;

    void Startup(TweenCore& core) override;
    bool Apply(TweenCore& core, float t, int loop) override;
    void OnLoopStart(TweenCore& core, int loop) override;
    void Release() override;

    float Length() const { return _length; }
    Vector3 PointAt(float distance) const;

private:
    Vector3 CatmullRom(int segment, float u) const;
    int WaypointAt(float distance) const;

    std::vector<Vector3> _points;          // start, then the waypoints
    std::vector<float> _pointDistance;     // distance along the path of each point
    std::vector<float> _sampleDistance;    // distance of each sample
    std::vector<float> _sampleParam;       // segment index + fraction of each sample
    float _length = 0;
    int _lastWaypoint = -1;
};

}  // namespace engine
