#pragma once
// The ad views of one half day (from 00:00 or 12:00 UTC): interstitials and rewarded videos
// per placement.
#include "core/CountTable.h"
#include "engine/time/DateTime.h"

class Bucket {
public:
    CountTable IVPlacement;
    CountTable RVPlacement;
    engine::DateTime StartTime;  // written without a zone
    int IVNoRV = 0;

    Bucket() = default;
    explicit Bucket(engine::DateTime startTime)
        : StartTime(engine::DateTime::SpecifyKind(startTime, engine::DateTimeKind::Unspecified)) {}

    int RVCount() const { return RVPlacement.Sum(); }
    int IVCount() const { return IVPlacement.Sum(); }
};

template <class V>
void Describe(V& v, Bucket& b) {
    v.Field("IVPlacement", b.IVPlacement);
    v.Field("RVPlacement", b.RVPlacement);
    v.Field("StartTime", b.StartTime);
    v.Field("IVNoRV", b.IVNoRV);
}
