#pragma once
// Plays a video clip for its length on real (unscaled) time and raises its events; there is
// no film, only a placeholder picture the interface draws (CurrentFrameColor, CurrentPicture).
// Preparing takes no time: Play raises prepareCompleted (the first time for a clip) and then
// started; the end of the clip raises loopPointReached, then loops or stops.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoEvent.h"

namespace engine {

class VideoPlayer : public Behaviour {
public:
    std::shared_ptr<VideoClip> clip;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1.0f;

    VideoEvent started;
    VideoEvent prepareCompleted;
    VideoEvent loopPointReached;

    void Prepare();
    // Starts or resumes; a player without a clip logs a warning and stays still.
    void Play();
    void Pause();
    // Stops and rewinds.
    void Stop();

    bool isPlaying() const { return _playing; }
    bool isPaused() const { return _paused; }
    bool isPrepared() const { return _prepared && _preparedClip == clip; }
    double time() const { return _time; }
    void SetTime(double seconds);
    double length() const { return clip ? clip->length() : 0.0; }

    // The placeholder picture: the clip's colour, brightening from 70 % to full across the
    // clip so a viewer can see it run; black without a clip.
    Color CurrentFrameColor() const;
    // The clip's picture name (a sprite), empty when it has none.
    const std::string& CurrentPicture() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Restart();
    bool _playing = false;
    bool _paused = false;
    bool _prepared = false;
    std::shared_ptr<VideoClip> _preparedClip;
    double _time = 0;
};

}  // namespace engine
