#include "world/WorldSection.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "world/Parcel.h"
#include "world/WorldHooks.h"

bool WorldSection::IsAwake() const { return gameObject() && gameObject()->activeSelf(); }

void WorldSection::SetAwake(bool awake) {
    if (awake == IsAwake()) return;
    if (awake) {
        FastForwardAwayTime();
        gameObject()->SetActive(true);
        if (WorldHooks::TrySendUnlockIsland) WorldHooks::TrySendUnlockIsland(Name());
    } else {
        gameObject()->SetActive(false);
        _lastAwakeTime = engine::DateTime::Now();
    }
}

IBarnContent* WorldSection::SectionBarn() {
    if (_barnLookedUp && (!_sectionBarn || _sectionBarnObject)) return _sectionBarn;
    _barnLookedUp = true;
    _sectionBarn = gameObject() ? gameObject()->GetComponentInChildren<IBarnContent>(true) : nullptr;
    _sectionBarnObject = _sectionBarn ? dynamic_cast<engine::Component*>(_sectionBarn) : nullptr;
    if (!_sectionBarnObject) _sectionBarn = nullptr;
    return _sectionBarn;
}

void WorldSection::FastForward(float seconds) {
    seconds = std::clamp(seconds, 0.0f, MaxCatchUpSeconds);
    IBarnContent* barn = SectionBarn();
    if (!barn) return;
    for (int i = 0; i < barn->WorkerCount(); ++i) {
        auto crop = barn->WorkerCrop(i);
        if (!crop || !barn->IsWorkerOfCropTypeUnlocked(*crop)) continue;
        const float amount = seconds / 60.0f * barn->WorkerFillPerMinute(i);
        barn->AddToBarn(crop, static_cast<int>(std::trunc(amount)));
    }
}

void WorldSection::FastForwardAwayTime() {
    if (IsAwake()) return;
    const engine::TimeSpan away = engine::DateTime::Now() - _lastAwakeTime;
    const double minutes = std::floor(away.TotalMinutes());
    if (minutes <= 0) return;
    FastForward(static_cast<float>(minutes * 60.0));
    _lastAwakeTime = _lastAwakeTime.AddMinutes(minutes);
}

void WorldSection::AddToPathFinding(Parcel& parcel) {
    for (const auto& p : _unlockedParcels)
        if (p.Get() == &parcel) return;
    parcel.SetPathFindingId(static_cast<int>(_unlockedParcels.size()));
    _unlockedParcels.emplace_back(&parcel);
    _pathFindingCache.clear();
}
