#pragma once
// One entry of a world's inventory: a crop by name and how many the player holds.
#include <string>

class CropSave {
public:
    std::string Name;
    int Amount = 0;

    CropSave() = default;
    CropSave(std::string name, int amount) : Name(std::move(name)), Amount(amount) {}
};

template <class V>
void Describe(V& v, CropSave& s) {
    v.Field("Name", s.Name);
    v.Field("Amount", s.Amount);
}
