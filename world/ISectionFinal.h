#pragma once
// A world's final bridge section, as the world and its parcels see it.
class ISectionFinal {
public:
    virtual ~ISectionFinal() = default;
    // Counts the bridge parcels unlocked from the shore outward.
    virtual void RefreshEndSection() = 0;
};
