/*
 * Turns a text map into the Json tree of a world template, and registers such a tree as a
 * resource. TinyWorld first reads the rows into a map from grid position to cell character, then
 * builds a parcel node per cell and hangs it under its section's node. Objects refer to each other
 * by path strings such as Farm_1/Parcel_2_-1, so a name must be spelled alike where a node is made
 * and where it is referred to. The parcel loop also gathers crop names and barn workers, which are
 * used after it. One grid step is 6 world units, and grid y becomes world z.
 */
#include "tests/support/farm/TinyWorld.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>

#include "core/HugeNumber.h"
#include "engine/res/Resources.h"
#include "world/WorldTemplate.h"

namespace pf::test {
namespace {
using engine::Json;

std::string Key(int x, int y) { return "Parcel_" + std::to_string(x) + "_" + std::to_string(y); }

Json Drawn(const std::string& name) { return Json{{"name", name}}; }

// Stores a price as the mantissa and exponent that HugeNumber splits the double into, under the
// keys m and e.
Json Huge(double value) {
    const HugeNumber n(value);
    return Json{{"m", n.mantis}, {"e", n.exponent}};
}

Json HugeList(const std::vector<double>& values) {
    Json list = Json::array();
    for (double v : values) list.push_back(Huge(v));
    return list;
}
}  // namespace

Json TinyWorld(const TinyMap& map, const std::string& id) {
    // A copy, because the default section may have to be added to it.
    auto sections = map.sections;
    if (sections.empty()) sections.push_back({"Farm_1", map.left});
    // Picks the last section in the list whose start is at or left of x, so the sections must be
    // listed from west to east. With starts 0 and 10, x = 12 gives index 1 and x = 9 gives 0. An x
    // left of the first start also falls into section 0.
    auto sectionOf = [&sections](int x) {
        size_t s = 0;
        for (size_t i = 0; i < sections.size(); ++i)
            if (x >= sections[i].second) s = i;
        return s;
    };
    // Blanks get no entry, so a lookup here is the test for whether a parcel exists. Rows may
    // differ in length. Row r lies at y = top - r: with top = 2, the third row is y = 0.
    std::map<GridXY, char> cells;
    for (size_t r = 0; r < map.rows.size(); ++r)
        for (size_t c = 0; c < map.rows[r].size(); ++c)
            if (map.rows[r][c] != ' ') cells[{map.left + static_cast<int>(c), map.top - static_cast<int>(r)}] = map.rows[r][c];
    // Builds the path from coordinates alone and does not check that a parcel is there. The
    // positions in deps and finalBridge are not checked either, so they must be drawn on the map.
    auto path = [&](int x, int y) { return sections[sectionOf(x)].first + "/" + Key(x, y); };

    Json sectionNodes = Json::array();
    // These nodes keep the order of sections, so an index from sectionOf is valid in both lists.
    for (size_t s = 0; s < sections.size(); ++s)
        sectionNodes.push_back(Json{{"name", sections[s].first},
                                    {"components", Json::array({Json{{"type", "WorldSection"},
                                                                      {"LeftMostX", sections[s].second * 6}}})},
                                    {"children", Json::array()}});
    // Each crop that is grown, bought or produced goes in once, whatever the number of parcels
    // using it, and later gets one tuning record.
    std::set<std::string> crops;
    // Objects that stand in a section beside its parcels (workers).
    std::map<size_t, std::vector<Json>> extra;
    for (auto& [xy, ch] : cells) {
        auto [x, y] = xy;
        const std::string p = path(x, y);
        Json neighbours = Json::array();
        // The order is fixed: up, right, down, left. A missing neighbour is written as null so
        // that the others keep their slots. Each path works out its own section, so neighbours
        // across a section border link correctly.
        for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}})
            neighbours.push_back(cells.count({x + dx, y + dy}) ? Json(path(x + dx, y + dy)) : Json());
        // Any other character, the dot among them, makes a locked parcel.
        const bool unlocked = ch == 'S' || ch == 'C' || ch == 'W' || ch == 'D' || ch == 'B';
        Json parcel{{"type", "Parcel"},
                    {"SectionIndex", static_cast<int>(sectionOf(x))},
                    {"IsLocked", !unlocked},
                    {"IsBridge", ch == '=' || ch == 'B'},
                    {"IsDock", ch == 'd' || ch == 'D'},
                    {"UnlockPrice", Huge(map.prices.count(xy) ? map.prices.at(xy) : 30.0)},
                    {"Neighbors", neighbours},
                    {"VisualRoot", p + "/VisualRoot"},
                    {"GroundRoot", p + "/VisualRoot/Ground"},
                    {"AssetRooot", p + "/VisualRoot/Assets"},
                    {"LockedSprite", p + "/LockSign"},
                    {"Bound", p + "/Bound"}};
        // Land price, tracking id and dependencies are written only for parcels the map names; the
        // others lack the key altogether.
        if (map.land.count(xy)) parcel["LandUnlockPrice"] = map.land.at(xy);
        if (map.tracking.count(xy)) parcel["TrackingID"] = map.tracking.at(xy);
        if (map.deps.count(xy)) {
            Json deps = Json::array();
            for (auto [dx, dy] : map.deps.at(xy)) deps.push_back(path(dx, dy));
            parcel["ParcelDependencies"] = deps;
        }
        Json contents = Json::array();
        const std::string at = std::to_string(x) + "_" + std::to_string(y);
        // The cast matters because tolower is undefined for negative char values other than EOF.
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower == 'c' || lower == 'w') {
            const std::string crop = lower == 'c' ? "Corn" : "Wheat";
            crops.insert(crop);
            // Workers rebuild this same name from their field's coordinates further down, so the
            // two spellings must change together.
            const std::string name = "Field_" + crop + "_" + at;
            contents.push_back(Json{{"name", name}, {"components", Json::array({Json{{"type", "Field"}, {"Crop", crop}}})}});
            parcel["Field"] = p + "/VisualRoot/Assets/" + name;
        }
        if (auto m = map.merchants.find(xy); m != map.merchants.end()) {
            const std::string name = "Merchant_" + at;
            Json bought = Json::array();
            for (const auto& crop : m->second) {
                bought.push_back(crop);
                // A crop that is bought here but grown nowhere on the map still needs its tuning
                // record.
                crops.insert(crop);
            }
            contents.push_back(Json{{"name", name},
                                    {"template", "World/Merchant"},
                                    {"components", Json::array({Json{{"type", "Merchand"}, {"Crops", bought}}})}});
            parcel["Merchant"] = p + "/VisualRoot/Assets/" + name;
        }
        if (auto b = map.barns.find(xy); b != map.barns.end()) {
            const std::string name = "Barn_" + at;
            Json workers = Json::array();
            const std::string section = sections[sectionOf(x)].first;
            for (size_t k = 0; k < b->second.workers.size(); ++k) {
                auto [fx, fy] = b->second.workers[k];
                // Reads the crop from the map cell of the worker's field. Anything but w or W,
                // even an absent cell, yields a Corn path, so a worker must be given a parcel
                // drawn as a field.
                const char fc = cells.count({fx, fy}) ? cells.at({fx, fy}) : ' ';
                const std::string crop = std::tolower(static_cast<unsigned char>(fc)) == 'w' ? "Wheat" : "Corn";
                const std::string worker = name + "_Worker" + std::to_string(k + 1);
                workers.push_back(section + "/" + worker);
                // The worker belongs to the barn's section even when its field lies in another,
                // which matches the path just added to the barn's list.
                extra[sectionOf(x)].push_back(
                    Json{{"name", worker},
                         {"template", "Actors/Worker"},
                         {"active", false},
                         {"position", Json::array({x * 6 + 3 + 1.6 - 0.8 * static_cast<double>(k), 0, y * 6 + 3 - 2.4})},
                         {"components", Json::array({Json{{"type", "WorkerController"},
                                                          {"Fields", Json::array({path(fx, fy) + "/VisualRoot/Assets/Field_" +
                                                                                  crop + "_" + std::to_string(fx) + "_" +
                                                                                  std::to_string(fy)})}}})}});
            }
            contents.push_back(Json{{"name", name},
                                    {"template", "World/Barn"},
                                    {"components", Json::array({Json{{"type", "Barn"},
                                                                     {"BarnPrices", HugeList(b->second.barnPrices)},
                                                                     {"Worker1Prices", HugeList(b->second.worker1)},
                                                                     {"Worker2Prices", HugeList(b->second.worker2)},
                                                                     {"Worker3Prices", HugeList(b->second.worker3)},
                                                                     {"Workers", workers}}})}});
            parcel["Barn"] = p + "/VisualRoot/Assets/" + name;
        }
        if (auto f = map.fishingSpots.find(xy); f != map.fishingSpots.end())
            contents.push_back(Json{{"name", "FishingSpot_" + at},
                                    {"template", "World/FishingSpot"},
                                    {"components", Json::array({Json{{"type", "FishingSpot"}, {"SpotSides", f->second}}})}});
        // A tree's crop is the rest of its name, so Tree_Apple gives Apple. Other kinds must be in
        // the products table, since at() throws for an unknown one.
        if (auto k = map.contents.find(xy); k != map.contents.end()) {
            static const std::map<std::string, std::string> products{
                {"Cow", "Milk"}, {"Sheep", "Wool"}, {"Chicken", "Egg"}, {"Beehive", "Honey"}};
            const std::string& kind = k->second;
            const bool tree = kind.rfind("Tree_", 0) == 0;
            crops.insert(tree ? kind.substr(5) : products.at(kind));
            const std::string name = kind + "_" + at;
            contents.push_back(Json{{"name", name}, {"template", "World/" + kind}});
            parcel[tree ? "Tree" : "Animal"] = p + "/VisualRoot/Assets/" + name;
        }
        if (ch == 'd' || ch == 'D') {
            const std::string name = "Dock_" + at;
            contents.push_back(Json{{"name", name}, {"template", "World/Dock"}});
            parcel["Dock"] = p + "/VisualRoot/Assets/" + name;
        }
        // A bridge's ground is its deck, narrower than the parcel, between its rails.
        if (ch == '=' || ch == 'B') contents.push_back(Json{{"name", "Bridge_" + at}, {"template", "World/Bridge"}});
        if (map.mapCells) parcel["MiniMapCell"] = p + "/MiniMapCell";
        Json assets{{"name", "Assets"}};
        if (!contents.empty()) assets["children"] = contents;
        // The parcel's references are all filled in by now, before it goes into the node. The
        // position is the middle of its square: x = 2 spans 12 to 18 and gives 15.
        Json node{{"name", Key(x, y)},
                  {"position", Json::array({x * 6 + 3, 0, y * 6 + 3})},
                  {"components", Json::array({parcel})},
                  {"children", Json::array({Json{{"name", "VisualRoot"},
                                                 {"children", Json::array({Json{{"name", "Ground"}, {"template", "World/Ground"}},
                                                                           assets})}},
                                            Drawn("LockSign"), Drawn("Bound")})}};
        if (map.mapCells)
            node["children"].push_back(Json{{"name", "MiniMapCell"},
                                            {"template", "World/MiniMapCell"},
                                            {"position", Json::array({0, 3, 0})},
                                            {"components", Json::array({Json{{"type", "MiniMapCell"}, {"Parcel", p}}})}});
        sectionNodes[sectionOf(x)]["children"].push_back(node);
    }
    // Workers are appended once the loop is done, so they follow the parcels among a section's
    // children.
    for (auto& [section, nodes] : extra)
        for (auto& n : nodes) sectionNodes[section]["children"].push_back(std::move(n));
    Json world{{"type", "World"},
               {"PlayerStartPos", Json::array({map.start.x, map.start.y, map.start.z})},
               {"EconomyInflation", map.inflation}};
    if (!map.finalBridge.empty()) {
        Json bridge = Json::array();
        for (auto [x, y] : map.finalBridge) bridge.push_back(path(x, y));
        const std::string last = sections.back().first;
        auto [fx, fy] = map.finalBridge.front();
        auto [lx, ly] = map.finalBridge.back();
        // The node stands at the middle of the first bridge parcel, and the trigger is measured
        // from there. From y = 2 to y = 5 the centre is 9 and the length 24, which covers -3 to
        // 21, exactly the four parcels. It is one parcel wide, so the bridge must run along one
        // column towards higher y.
        Json final{{"name", "Final"},
                   {"position", Json::array({fx * 6 + 3, 0, fy * 6 + 3})},
                   {"components", Json::array({Json{{"type", "SectionFinal"}, {"LockedParcels", bridge}},
                                               Json{{"type", "Engine.BoxCollider"},
                                                    {"IsTrigger", true},
                                                    {"Center", Json::array({0, 1, (ly - fy) * 3})},
                                                    {"Size", Json::array({6, 2, (ly - fy + 1) * 6})}}})}};
        if (map.seaplane) {
            // Index 0 is the SectionFinal component, so it has to stay first in the list above.
            final["components"][0]["Plane"] = last + "/Final/Seaplane";
            final["children"] = Json::array({Json{{"name", "Seaplane"},
                                                  {"template", "World/Seaplane"},
                                                  {"position", Json::array({0, 0, (ly - fy + 1) * 6 + 2})}}});
        }
        sectionNodes[sections.size() - 1]["children"].push_back(final);
        world["SectionFinal"] = last + "/Final";
    }
    // Parcels listed row by row from the top, as the shipped worlds list them.
    std::vector<GridXY> order;
    for (auto& [xy, ch] : cells) order.push_back(xy);
    // The cell map is ordered by x first, so it has to be sorted again: higher y first, then x
    // from left to right.
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    Json parcels = Json::array();
    for (auto [x, y] : order) parcels.push_back(path(x, y));
    Json tuning = Json::array();
    if (map.tuning) {
        // Goes over the crops in use, so an entry in values or cycles for any other crop has no
        // effect.
        for (const auto& c : crops) {
            auto v = map.values.count(c) ? map.values.at(c) : std::pair<int, float>{2, 1.0f};
            const float cycle = map.cycles.count(c) ? map.cycles.at(c) : 30.0f;
            tuning.push_back(Json{{"Name", c}, {"DropValue", v.first}, {"LevelExtraValue", v.second}, {"DropGenericTime", cycle}});
        }
        // One bridge anywhere, locked or not, brings in the fish records, even without a fishing
        // spot.
        bool bridge = false;
        for (auto& [xy, ch] : cells) bridge |= ch == '=' || ch == 'B';
        if (bridge)
            for (const char* f : {"SmallFish", "MediumFish", "RareFish"})
                tuning.push_back(Json{{"Name", f}, {"DropValue", 10}, {"LevelExtraValue", 1}, {"DropGenericTime", 60}});
    }
    Json names = Json::array();
    for (auto& s : sections) names.push_back(s.first);
    // With two sections of its own, a map gets Pad_3 to Pad_7, the first at 6000 + 600 * 2 = 7200.
    // Seven or more sections get none. Pads hold no parcels.
    for (size_t i = sections.size(); map.padSections && i < 7; ++i) {
        const std::string name = "Pad_" + std::to_string(i + 1);
        sectionNodes.push_back(Json{{"name", name},
                                    {"components", Json::array({Json{{"type", "WorldSection"},
                                                                      {"LeftMostX", 6000 + 600 * static_cast<int>(i)}}})}});
        names.push_back(name);
    }
    world["Parcels"] = parcels;
    world["Sections"] = names;
    world["SectionsInGameplayOrder"] = names;
    world["_cropDataValues"] = tuning;
    // The fence of the open land, as every shipped world has it.
    Json children = Json::array({Json{{"name", "Border"}, {"template", "World/Border"}}});
    // The section nodes are moved out here, so nothing may read them after this loop.
    for (auto& n : sectionNodes) children.push_back(std::move(n));
    return Json{{"name", id}, {"components", Json::array({world})}, {"children", children}};
}

// Wraps the node in a new template. The id given here forms the resource key and is independent of
// the name inside the node.
void PutWorld(const std::string& id, engine::Json node) {
    auto t = std::make_shared<WorldTemplate>();
    t->Node = std::move(node);
    engine::Resources::Put<WorldTemplate>("Worlds/" + id, t);
}

}  // namespace pf::test
