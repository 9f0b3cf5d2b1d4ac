#pragma once
// A field's record, by the field object's name: its state (Null -1, Seed 0, Water 1, Harvest 2).
#include <string>

class FieldSave {
public:
    std::string Name;
    int State = 0;

    FieldSave() = default;
    FieldSave(std::string name, int state) : Name(std::move(name)), State(state) {}
};

template <class V>
void Describe(V& v, FieldSave& s) {
    v.Field("Name", s.Name);
    v.Field("State", s.State);
}
