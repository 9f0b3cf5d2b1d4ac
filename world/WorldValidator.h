#pragma once
// Checks a built world against the rules the farm relies on: the grid and its neighbour lists,
// section membership, names that key the save, tuning for every crop used, something to buy
// next to the starting land, and the travel list's parcel count. Later content adds its own
// rules (the final bridge). Barns: collected from the parcel below, a price for every level,
// workers serving fields of their own section. Animals and trees: their products, the layers
// the farmer finds them on, their games and, for trees, enough fruit slots to be shaken.
#include <functional>
#include <string>
#include <vector>

class World;
struct WorldDescription;

class WorldValidator {
public:
    using Rule = std::function<void(World& world, std::vector<std::string>& problems)>;

    // Every problem found, as a sentence naming the object; none for a sound world.
    static std::vector<std::string> Check(World& world, const WorldDescription* description = nullptr);
    // A rule of a later content kind, run after the built-in ones.
    static void AddRule(std::string name, Rule rule);
    static void RemoveRule(const std::string& name);
};
