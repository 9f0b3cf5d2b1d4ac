/*
 * Keeps the difference between a web server's clock and the device's, and answers the time as
 * device time plus that difference. RefreshTime opens a numbered measurement, Try asks one site
 * after another, and Read turns a usable answer into the offset. When the tries run out, a delayed
 * call leads back into RefreshTime. A pause drops the offset, because the device's clock can be
 * changed while the game is in the background, and the return measures anew.
 */
#include "monetisation/InternetTime.h"

#include "core/GameManagerBase.h"
#include "engine/loop/Application.h"
#include "engine/math/Random.h"
#include "engine/net/Http.h"
#include "engine/net/HttpDate.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

void InternetTime::Awake() { _instance = engine::Ref<InternetTime>(this); }

void InternetTime::OnDestroy() {
    retryTween.Kill();
    if (_instance.Get() == this) _instance.Reset();
}

void InternetTime::Start() { RefreshTime(); }

void InternetTime::OnApplicationPause(bool paused) {
    if (paused) {
        _synched = false;
        _loading = true;
        ++_measure;
        return;
    }
    RefreshTime();
}

std::optional<engine::DateTime> InternetTime::GetInternetTime() {
    std::optional<engine::DateTime> now;
    if (UseMachineTime) now = engine::DateTime::Now();
    else if (_synched) now = engine::DateTime::Now().AddTicks(_ticksOffset);
    // Asking for the time can also write to the save: the first known time becomes the install
    // time, with MinValue marking one not yet set.
    if (now && GameManagerBase::IsGameInitialized())
        if (auto save = GameManagerBase::Instance()->GetSave();
            save && save->InstalledInternetTime.Ticks() == engine::DateTime::MinValue().Ticks())
            save->InstalledInternetTime = *now;
    return now;
}

void InternetTime::RefreshTime() {
    // A good offset is kept until a pause clears it, so repeated calls cost no request.
    if (_synched) return;
    retryTween.Kill();
    // Nothing to ask: the clock stays unknown, and nothing is retried.
    if (reputableSites.empty()) {
        _loading = false;
        return;
    }
    if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable) {
        _synched = false;
        _loading = false;
        TryAgainLater();
        return;
    }
    _loading = true;
    const int start = engine::Random::Range(0, static_cast<int>(reputableSites.size()));
    Try(start, 0, ++_measure);
}

void InternetTime::TryAgainLater() {
    retryTween.Kill();
    engine::Ref<InternetTime> self(this);
    retryTween = engine::Tweens::DelayedCall(
                     RetrySeconds,
                     [self] {
                         if (InternetTime* t = self.Get()) t->RefreshTime();
                     },
                     true)
                     .SetLink(gameObject());
}

void InternetTime::Try(int start, int attempt, std::uint64_t measure) {
    const size_t n = reputableSites.size();
    if (n == 0) return;
    engine::HttpRequest request;
    request.Method = engine::HttpMethod::Head;
    // The index wraps around: with 3 sites and a start of 2, attempts 0 to 3 ask sites 2, 0, 1 and
    // 2.
    request.Url = reputableSites[(static_cast<size_t>(start) + static_cast<size_t>(attempt)) % n];
    request.TimeoutSeconds = RequestTimeoutSeconds;
    engine::Ref<InternetTime> self(this);
    engine::Http::Send(request, [self, start, attempt, measure](const engine::HttpResponse& answer) {
        InternetTime* t = self.Get();
        if (!t || measure != t->_measure) return;
        const std::optional<std::string> date = answer.Ok ? answer.Header("date") : std::nullopt;
        if (date && t->Read(*date)) {
            t->_loading = false;
            return;
        }
        if (attempt + 1 < TriesPerMeasure) {
            t->Try(start, attempt + 1, measure);
            return;
        }
        t->_loading = false;
        t->TryAgainLater();
    });
}

bool InternetTime::Read(const std::string& dateHeader) {
    const auto utc = engine::ParseHttpDate(dateHeader);
    if (!utc) return false;
    const engine::DateTime network = engine::DateTime::FromTimePoint(*utc).ToLocalTime();
    // Both sides are local time, so the time zone cancels out. A network time 10 s ahead of the
    // device gives an offset of 100,000,000 ticks.
    _ticksOffset = network.Ticks() - engine::DateTime::Now().Ticks();
    _synched = true;
    return true;
}
