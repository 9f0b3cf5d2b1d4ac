#pragma once
// A farm animal's record, by the animal object's name: when its product was last collected.
#include <string>

#include "engine/time/DateTime.h"

class AnimalSave {
public:
    std::string Name;
    engine::DateTime LastCollectTime;  // local

    AnimalSave() = default;
    AnimalSave(std::string name, engine::DateTime time) : Name(std::move(name)), LastCollectTime(time) {}
};

template <class V>
void Describe(V& v, AnimalSave& s) {
    v.Field("Name", s.Name);
    v.Field("LastCollectTime", s.LastCollectTime);
}
