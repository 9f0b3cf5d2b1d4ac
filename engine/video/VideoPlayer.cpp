/*
 * Runs a clip as a clock: Play prepares it if needed, and Update moves the time on until the end.
 * _preparedClip remembers which clip the state belongs to, so a changed clip is noticed in Update.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
const std::string kNoPicture;
}

void VideoPlayer::Prepare() {
    if (!clip) {
        Log::Warningf("Video player '{}' has no clip to prepare", Name());
        return;
    }
    if (isPrepared()) return;
    // State is set before the event, so a handler calling Prepare returns at once.
    _prepared = true;
    _preparedClip = clip;
    _time = 0;
    prepareCompleted.Invoke(*this);
}

void VideoPlayer::Play() {
    if (!clip) {
        Log::Warningf("Video player '{}' has no clip to play", Name());
        return;
    }
    if (_playing) return;
    if (!isPrepared()) {
        Prepare();
        if (!clip) return;  // a handler took the clip away
    }
    _playing = true;
    _paused = false;
    started.Invoke(*this);
}

void VideoPlayer::Pause() {
    if (!_playing) return;
    _playing = false;
    _paused = true;
}

void VideoPlayer::Stop() {
    _playing = false;
    _paused = false;
    _prepared = false;
    _preparedClip.reset();
    _time = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    _time = std::clamp(seconds, 0.0, length());
}

// Play returns early while _playing is set, so it is cleared first.
void VideoPlayer::Restart() {
    // A new clip set while playing plays from its start.
    _playing = false;
    _prepared = false;
    _time = 0;
    Play();
}

void VideoPlayer::Update() {
    if (!_playing) return;
    if (clip != _preparedClip) {
        if (clip) Restart();
        else Stop();
        return;
    }
    double len = clip->length();
    // A negative speed counts as 0, so time never runs backwards here.
    _time += static_cast<double>(Time::UnscaledDeltaTime()) * std::max(playbackSpeed, 0.0f);
    if (_time < len) return;
    // Keeps the overshoot: 5.2 s into a 5 s clip becomes 0.2.
    if (isLooping) _time = std::fmod(_time, len);
    else {
        _time = len;
        _playing = false;
    }
    // Raised last, since a handler may stop the player or change its clip.
    loopPointReached.Invoke(*this);
}

Color VideoPlayer::CurrentFrameColor() const {
    if (!clip) return Color::Black();
    double progress = clip->length() > 0 ? _time / clip->length() : 0.0;
    // Halfway through, the shade is 0.7 + 0.3 * 0.5 = 0.85; alpha is left alone.
    float shade = 0.7f + 0.3f * static_cast<float>(std::clamp(progress, 0.0, 1.0));
    const Color& c = clip->color();
    return {c.r * shade, c.g * shade, c.b * shade, c.a};
}

const std::string& VideoPlayer::CurrentPicture() const { return clip ? clip->picture() : kNoPicture; }

void VideoPlayer::OnEnable() {
    if (playOnAwake && clip) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

}  // namespace engine
