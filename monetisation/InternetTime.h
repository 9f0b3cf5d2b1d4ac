#pragma once
// A network clock: the "date" header of a web site's answer to a HEAD request, kept as an
// offset from the device's clock. The sites asked come from a setting (none by default: the
// game then never leaves the device); without an answer the clock simply stays unknown and
// asks again a little later.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"
#include "engine/tween/Tween.h"

class InternetTime : public engine::Behaviour {
public:
    static InternetTime* Instance() { return _instance.Get(); }

    // The sites asked, tried from a random one onward (the setting; empty: nothing is asked).
    static inline std::vector<std::string> reputableSites;
    static constexpr int TriesPerMeasure = 4;
    static constexpr double RequestTimeoutSeconds = 5;
    static constexpr float RetrySeconds = 4;

    // Answer the device's clock instead.
    bool UseMachineTime = false;

    // Local time by the network, none until an answer came in.
    std::optional<engine::DateTime> GetInternetTime();
    void RefreshTime();
    void TryAgainLater();
    bool Loading() const { return _loading; }
    bool Synched() const { return _synched; }
    // Network time minus device time, in ticks of 100 ns.
    std::int64_t TicksOffset() const { return _ticksOffset; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void Try(int start, int attempt, std::uint64_t measure);
    bool Read(const std::string& dateHeader);

    bool _synched = false;
    std::int64_t _ticksOffset = 0;
    bool _loading = false;
    engine::Tween retryTween;
    // Answers of an older measurement (before a pause) are ignored.
    std::uint64_t _measure = 0;

    static inline engine::Ref<InternetTime> _instance;
};
