/*
 * Runs a strip of the world that can be put to sleep: its barn's production is credited in one go
 * on waking instead of running meanwhile. SetAwake drives this through FastForwardAwayTime and
 * FastForward, measured from the mark left on falling asleep. The section also keeps the path
 * graph's nodes, whose positions in the list are the parcels' ids, and caches one search per
 * source.
 */
#include "world/WorldSection.h"

#include <algorithm>
#include <cmath>

#include "actors/WorkerController.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "monetisation/AnalysticController.h"
#include "world/Barn.h"
#include "world/Dijkstra.h"
#include "world/Parcel.h"

bool WorldSection::IsAwake() const { return gameObject() && gameObject()->activeSelf(); }

void WorldSection::SetAwake(bool awake) {
    if (awake == IsAwake()) return;
    if (awake) {
        // Must precede SetActive: the catch-up returns at once for an awake section.
        FastForwardAwayTime();
        gameObject()->SetActive(true);
        AnalysticController::TrySendUnlockIsland(Name());
    } else {
        gameObject()->SetActive(false);
        _lastAwakeTime = engine::DateTime::Now();
    }
}

Barn* WorldSection::SectionBarn() {
    // Looked up again only when the barn found went away.
    if (_barnLookedUp && (!_barnFound || _sectionBarn)) return _sectionBarn.Get();
    _barnLookedUp = true;
    _sectionBarn = gameObject() ? gameObject()->GetComponentInChildren<Barn>(true) : nullptr;
    // Tells a section that never had a barn, which is not searched again, from one whose barn went
    // away.
    _barnFound = static_cast<bool>(_sectionBarn);
    return _sectionBarn.Get();
}

void WorldSection::FindPlacedBarn() {
    if (_barnLookedUp || !gameObject()) return;
    Barn* barn = gameObject()->GetComponentInChildren<Barn>(true);
    if (!barn) return;
    _sectionBarn = barn;
    _barnFound = true;
    _barnLookedUp = true;
}

void WorldSection::FastForward(float seconds) {
    seconds = std::clamp(seconds, 0.0f, MaxCatchUpSeconds);
    Barn* barn = SectionBarn();
    if (!barn) return;
    for (const auto& w : barn->Workers) {
        WorkerController* worker = w.Get();
        auto crop = worker ? worker->Crop() : nullptr;
        if (!crop || !barn->IsWorkerOfCropTypeUnlocked(*crop)) continue;
        const float amount = seconds / 60.0f * worker->GetFillPerMinute();
        // Fractions are dropped per worker: 90 seconds at 3 per minute make 4.5 and credit 4.
        barn->AddToBarn(crop, engine::Mathf::FloorToInt(std::trunc(amount)));
    }
}

void WorldSection::FastForwardAwayTime() {
    if (IsAwake()) return;
    const engine::TimeSpan away = engine::DateTime::Now() - _lastAwakeTime;
    const double minutes = std::floor(away.TotalMinutes());
    if (minutes <= 0) return;
    FastForward(static_cast<float>(minutes * 60.0));
    // The mark moves by the minutes counted, not to now: after 150 seconds, 120 are credited and
    // 30 stay for the next call. Beyond two hours the mark still moves the full time, so the
    // excess is not credited later.
    _lastAwakeTime = _lastAwakeTime.AddMinutes(minutes);
}

int WorldSection::AddToPathFinding(Parcel& parcel) {
    for (size_t i = 0; i < _unlockedParcels.size(); ++i)
        if (_unlockedParcels[i].Get() == &parcel) return static_cast<int>(i);
    _unlockedParcels.emplace_back(&parcel);
    // Cached searches are sized to the old node count and miss the new parcel's links.
    _pathFindingCache.clear();
    return static_cast<int>(_unlockedParcels.size()) - 1;
}

std::optional<std::vector<Parcel*>> WorldSection::FindPathTo(Parcel& from, Parcel& to) {
    std::vector<Parcel*> nodes;
    nodes.reserve(_unlockedParcels.size());
    for (const auto& p : _unlockedParcels)
        if (Parcel* parcel = p.Get()) nodes.push_back(parcel);
    const int source = from.PathFindingId();
    const int target = to.PathFindingId();
    // A parcel that went away leaves the ids unmatched: no path rather than a wrong one.
    if (nodes.size() != _unlockedParcels.size() || source < 0 || target < 0 ||
        static_cast<size_t>(source) >= nodes.size() || static_cast<size_t>(target) >= nodes.size())
        return std::nullopt;
    auto cached = _pathFindingCache.find(source);
    if (cached == _pathFindingCache.end()) {
        std::vector<int> pi(nodes.size(), -1);
        Dijkstra::DijkstraAlgorithm::Dijkstra(pi, nodes, source);
        cached = _pathFindingCache.emplace(source, std::move(pi)).first;
    }
    const std::vector<int>& pi = cached->second;
    // -1 marks a node the search never reached; the source is exempt, as it needs no predecessor.
    if (&to != &from && pi[static_cast<size_t>(target)] == -1) return std::nullopt;
    return Dijkstra::DijkstraAlgorithm::ResolvePath(target, nodes, pi);
}
