#pragma once
// A fruit tree's record, by the tree object's name: its fruit ratio at the last check-in.
#include <string>

#include "engine/time/DateTime.h"

class TreeSave {
public:
    std::string Name;
    engine::DateTime LastCheckinTime;  // local
    float LastCheckinRatio = 0;        // 0..1

    TreeSave() = default;
    TreeSave(std::string name, float ratio, engine::DateTime time)
        : Name(std::move(name)), LastCheckinTime(time), LastCheckinRatio(ratio) {}
};

template <class V>
void Describe(V& v, TreeSave& s) {
    v.Field("Name", s.Name);
    v.Field("LastCheckinTime", s.LastCheckinTime);
    v.Field("LastCheckinRatio", s.LastCheckinRatio);
}
