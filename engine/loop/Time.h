#pragma once
// Frame timing as the game reads it: scaled and unscaled time and deltas, time scale,
// frame count and the fixed physics step.
namespace engine {

class Time {
public:
    static float Now() { return static_cast<float>(_time); }
    static double NowDouble() { return _time; }
    static float DeltaTime() { return _inFixed ? FixedDeltaTime() : _delta; }
    static float UnscaledTime() { return static_cast<float>(_unscaledTime); }
    static double UnscaledTimeDouble() { return _unscaledTime; }
    static float UnscaledDeltaTime() { return _unscaledDelta; }
    static float RealtimeSinceStartup() { return static_cast<float>(_unscaledTime); }
    static float FixedDeltaTime() { return _fixedDelta; }
    static float FixedTime() { return static_cast<float>(_fixedTime); }
    static float TimeScale() { return _timeScale; }
    static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    static int FrameCount() { return _frameCount; }
    static bool InFixedTimeStep() { return _inFixed; }

    // Driven by the loop only.
    static void Reset();

private:
    friend class Loop;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline double _fixedTime = 0;
    static inline float _delta = 0;
    static inline float _unscaledDelta = 0;
    static inline float _fixedDelta = 1.0f / 60.0f;
    static inline float _timeScale = 1;
    static inline int _frameCount = 0;
    static inline bool _inFixed = false;
};

}  // namespace engine
