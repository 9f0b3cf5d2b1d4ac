#pragma once
// A vertical strip of a world from LeftMostX: at most one barn, its unlocked parcels in the
// order they joined the path graph, and the mark from which it catches up while asleep.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/time/DateTime.h"
class Barn;
class Parcel;

class WorldSection : public engine::Behaviour {
public:
    static constexpr float MaxCatchUpSeconds = 7200;

    float LeftMostX = 0;
    int MinSectionIndex = 0;
    int MaxSectionIndex = 0;
    float MedianSectionIndex() const { return (MinSectionIndex + MaxSectionIndex) * 0.5f; }

    // Awake exactly while the section's object is active. Waking first catches up the time
    // asleep, then activates and reports the section's island to analytics; falling asleep
    // marks now.
    bool IsAwake() const;
    void SetAwake(bool awake);

    // The barn among the section's objects (inactive ones too), looked up once.
    Barn* SectionBarn();
    // Looks for the barn while the section holds only what its world file placed, before the
    // parcels fill it with crop cells and plants (none of which is a barn): a barn found is
    // kept for SectionBarn; with none, SectionBarn looks at its first ask as ever.
    void FindPlacedBarn();
    // Credits `seconds` (0..7200) of the workers' production to the barn.
    void FastForward(float seconds);
    // A sleeping section's catch-up in whole minutes since its mark.
    void FastForwardAwayTime();

    const engine::DateTime& LastAwakeTime() const { return _lastAwakeTime; }
    void SetLastAwakeTime(const engine::DateTime& t) { _lastAwakeTime = t; }

    // The path graph's nodes; a parcel joins once, in unlock order.
    const std::vector<engine::Ref<Parcel>>& UnlockedParcels() const { return _unlockedParcels; }
    // Answers the parcel's node id: its index among the nodes.
    int AddToPathFinding(Parcel& parcel);
    std::unordered_map<int, std::vector<int>>& PathFindingCache() { return _pathFindingCache; }
    // The parcels after `from` up to `to` (empty from a parcel to itself); none when `to`
    // cannot be reached. Searches are kept per source until the next parcel joins.
    std::optional<std::vector<Parcel*>> FindPathTo(Parcel& from, Parcel& to);

private:
    engine::DateTime _lastAwakeTime = engine::DateTime::Now();
    engine::Ref<Barn> _sectionBarn;
    bool _barnLookedUp = false;
    bool _barnFound = false;
    std::vector<engine::Ref<Parcel>> _unlockedParcels;
    std::unordered_map<int, std::vector<int>> _pathFindingCache;
};
