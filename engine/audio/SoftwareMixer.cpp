/*
 * Keeps a list of voices, each with a fractional position in its clip, and either renders them
 * through Mix or just moves them on through Advance. Methods that touch the list hold one mutex,
 * and the private Find and AdvanceVoice expect it to be held already. A voice that reaches its end
 * is only marked finished; it stays in the list until Collect, Stop or StopAll erases it.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A NaN, infinite or negative pitch becomes 0, which gives a step of 0: the voice holds its
// position.
float SafePitch(float pitch) { return std::isfinite(pitch) && pitch > 0 ? pitch : 0.0f; }
float SafeVolume(float volume) { return std::isfinite(volume) && volume > 0 ? volume : 0.0f; }
}  // namespace

SoftwareMixer::SoftwareMixer(int sampleRate) : _rate(sampleRate > 0 ? sampleRate : DefaultSampleRate) {}

int SoftwareMixer::SampleRate() const {
    std::lock_guard lock(_mutex);
    return _rate;
}

void SoftwareMixer::SetSampleRate(int rate) {
    std::lock_guard lock(_mutex);
    if (rate > 0) _rate = rate;
}

SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}
const SoftwareMixer::Voice* SoftwareMixer::Find(VoiceId id) const {
    for (auto& v : _voices)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId SoftwareMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double startSeconds,
                            bool oneShot) {
    if (!clip) return 0;
    // A device that makes sound reads the samples from its own thread: read them now, here.
    if (_renders) clip->Data();
    StartObserver observer;
    VoiceId id;
    {
        std::lock_guard lock(_mutex);
        Voice v;
        // Ids start at 1, which leaves 0 free to mean that no voice was started.
        v.id = id = _nextId++;
        v.clip = clip;
        v.params = params;
        v.params.pitch = SafePitch(params.pitch);
        v.params.volume = SafeVolume(params.volume);
        double frames = clip->samples();
        // Seconds become clip frames kept within the clip: 0.5 s at 44100 Hz starts at frame
        // 22050, a negative start at frame 0.
        v.position = std::clamp(startSeconds * clip->frequency(), 0.0, frames);
        // An empty clip is finished from the outset, so Mix never reads a sample from it and never
        // wraps by a length of 0.
        v.finished = clip->samples() == 0;
        _voices.push_back(std::move(v));
        observer = _observer;
    }
    // Called from a copy after the lock is released, so an observer may call the mixer without
    // deadlocking. It receives the caller's params, before pitch and volume were cleaned.
    if (observer) observer(*clip, params, oneShot);
    return id;
}

void SoftwareMixer::Set(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(_mutex);
    // An id that is no longer in the list is ignored. Position, pause and filter history stay as
    // they are, so a change does not restart the sound.
    if (Voice* v = Find(id)) {
        v->params = params;
        v->params.pitch = SafePitch(params.pitch);
        v->params.volume = SafeVolume(params.volume);
    }
}

void SoftwareMixer::Stop(VoiceId id) {
    std::lock_guard lock(_mutex);
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; }),
                  _voices.end());
}

void SoftwareMixer::StopAll() {
    std::lock_guard lock(_mutex);
    _voices.clear();
}

void SoftwareMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Find(id)) v->paused = paused;
}

bool SoftwareMixer::IsActive(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    return v && !v->finished;
}

double SoftwareMixer::Time(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Find(id);
    if (!v || v->finished) return 0;
    return v->position / v->clip->frequency();
}

void SoftwareMixer::SetTime(VoiceId id, double seconds) {
    std::lock_guard lock(_mutex);
    // Seeking does not revive a finished voice. Seeking to the very end is allowed: the next Mix
    // or Advance then wraps or finishes it.
    if (Voice* v = Find(id); v && !v->finished)
        v->position = std::clamp(seconds * v->clip->frequency(), 0.0, static_cast<double>(v->clip->samples()));
}

void SoftwareMixer::Collect() {
    std::lock_guard lock(_mutex);
    _voices.erase(std::remove_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.finished; }),
                  _voices.end());
}

int SoftwareMixer::ActiveVoiceCount() const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.finished; }));
}

void SoftwareMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(_mutex);
    // Values above 1 are cut to 1, while NaN and infinity become 0 through SafeVolume.
    _masterVolume = std::clamp(SafeVolume(volume), 0.0f, 1.0f);
}
float SoftwareMixer::MasterVolume() const {
    std::lock_guard lock(_mutex);
    return _masterVolume;
}
void SoftwareMixer::SetListenerPaused(bool paused) {
    std::lock_guard lock(_mutex);
    _listenerPaused = paused;
}
bool SoftwareMixer::ListenerPaused() const {
    std::lock_guard lock(_mutex);
    return _listenerPaused;
}
void SoftwareMixer::SetMasterLowPass(float cutoff, float q) {
    std::lock_guard lock(_mutex);
    // Only stored here; Mix hands both values to the master filter at its next buffer.
    _masterCutoff = cutoff;
    _masterQ = q;
}

void SoftwareMixer::SetStartObserver(StartObserver observer) {
    std::lock_guard lock(_mutex);
    _observer = std::move(observer);
}

// The remainder copes with a step longer than the clip: frame 90 plus 250 in a looping clip of 100
// frames lands on 40. Without loop the voice is finished.
void SoftwareMixer::AdvanceVoice(Voice& v, double clipFrames) {
    double n = v.clip->samples();
    v.position += clipFrames;
    if (v.position < n) return;
    if (v.params.loop && n > 0) v.position = std::fmod(v.position, n);
    else v.finished = true;
}

void SoftwareMixer::Advance(double seconds) {
    std::lock_guard lock(_mutex);
    if (_listenerPaused || seconds <= 0) return;
    // Half a second at pitch 2 of a 44100 Hz clip moves the voice 44100 frames.
    for (auto& v : _voices)
        if (!v.paused && !v.finished) AdvanceVoice(v, seconds * v.params.pitch * v.clip->frequency());
}

void SoftwareMixer::Mix(float* out, int frames) {
    // Cleared before the early return, so a paused listener yields silence; the voices below add
    // to these zeros.
    std::fill(out, out + static_cast<size_t>(frames) * Channels, 0.0f);
    std::lock_guard lock(_mutex);
    if (_listenerPaused || frames <= 0) return;

    for (auto& v : _voices) {
        if (v.paused || v.finished) continue;
        const AudioClip& clip = *v.clip;
        const std::vector<float>& data = clip.Data();
        const size_t n = static_cast<size_t>(clip.samples());
        const int ch = clip.channels();
        // Clip frames per output frame, which covers pitch and resampling at once: a 44100 Hz clip
        // at pitch 1 on a 48000 Hz device steps by 0.91875.
        const double step = static_cast<double>(v.params.pitch) * clip.frequency() / _rate;
        const float gain = v.params.volume * (v.params.group ? v.params.group->Gain() : 1.0f) * _masterVolume;
        v.filter.Configure(v.params.lowPassCutoff, v.params.lowPassQ, _rate);

        if (gain == 0.0f) {
            // Silent (muted group, zero volume): it still moves on, as a muted sound does.
            AdvanceVoice(v, step * frames);
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            // Checked before each read, because the last step may have gone past the end; after it
            // the index i0 is below n.
            if (v.position >= static_cast<double>(n)) {
                if (v.params.loop) v.position = std::fmod(v.position, static_cast<double>(n));
                else {
                    v.finished = true;
                    break;
                }
            }
            size_t i0 = static_cast<size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i0));
            // The neighbour to blend with: a loop's last frame blends into frame 0, otherwise into
            // itself. At 99.25 in a looping clip of 100 frames, the result lies a quarter of the
            // way from frame 99 to frame 0.
            size_t i1 = i0 + 1 < n ? i0 + 1 : (v.params.loop ? 0 : i0);
            float l0 = data[i0 * ch], l1 = data[i1 * ch];
            float l = l0 + (l1 - l0) * frac;
            float r = l;
            // A clip without exactly two channels plays its first one on both sides.
            if (ch == 2) {
                float r0 = data[i0 * ch + 1], r1 = data[i1 * ch + 1];
                r = r0 + (r1 - r0) * frac;
            }
            if (v.filter.Active()) {
                l = v.filter.Process(0, l);
                r = v.filter.Process(1, r);
            }
            out[2 * i] += l * gain;
            out[2 * i + 1] += r * gain;
            v.position += step;
        }
    }

    // Filters the sum of all voices, so it comes after the loop; the clamp comes last because
    // summing and resonance can both exceed 1.
    _masterFilter.Configure(_masterCutoff, _masterQ, _rate);
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        if (_masterFilter.Active()) {
            l = _masterFilter.Process(0, l);
            r = _masterFilter.Process(1, r);
        }
        l = std::clamp(l, -1.0f, 1.0f);
        r = std::clamp(r, -1.0f, 1.0f);
    }
}

}  // namespace engine
