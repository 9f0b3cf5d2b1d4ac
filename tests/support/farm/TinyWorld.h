#pragma once
// Small worlds drawn as text maps, built into world templates the way the shipped worlds are
// (sections, parcels with their roots, fields, tuning), with merchants, barns and a final
// bridge where a test asks for them. Parcels stand on the shipped ground, bridges carry the
// shipped deck with its rails, merchants are the shipped merchant with their stall and touch
// volume, and the open land has the shipped fence.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/json/Json.h"
#include "engine/math/Vector3.h"

namespace pf::test {

using GridXY = std::pair<int, int>;

// A barn on a parcel (the shipped barn): its price lists and, per worker slot, the parcel of
// the field that worker serves (the workers stand by the barn, hidden until hired).
struct TinyBarn {
    std::vector<double> barnPrices{100, 200};
    std::vector<double> worker1{10, 20}, worker2{30, 40}, worker3{50, 60};
    std::vector<std::pair<int, int>> workers;
};

// A map row by row from the top; x grows to the right, y downward rows. Cells:
//   ' ' no parcel   '.' locked land     'S' unlocked land   '=' locked bridge   'B' unlocked bridge
//   'c' 'w' locked Corn / Wheat field   'C' 'W' unlocked Corn / Wheat field
//   'd' locked dock      'D' unlocked dock (the shipped dock with its boat)
struct TinyMap {
    std::vector<std::string> rows;
    int left = 0;  // grid x of the first column
    int top = 0;   // grid y of the first row
    // Section names and the grid x each starts at (default: one section "Farm_1" from `left`).
    std::vector<std::pair<std::string, int>> sections;
    // Empty sections far to the east make up the seven a world plays through.
    bool padSections = true;
    int inflation = 1;
    std::map<GridXY, double> prices;                   // default 30
    std::map<GridXY, int> land;                        // LandUnlockPrice
    std::map<GridXY, std::vector<GridXY>> deps;        // ParcelDependencies
    std::map<GridXY, std::string> tracking;            // TrackingID
    std::map<GridXY, std::vector<std::string>> merchants;  // a merchant there buying these crops
    std::map<GridXY, TinyBarn> barns;                  // a barn there
    // The shipped fishing spot on a bridge there, with these sides ("Right", "Left", "Both", "None").
    std::map<GridXY, std::string> fishingSpots;
    // A shipped animal or tree there: "Cow", "Sheep", "Chicken", "Beehive", "Tree_Apple", ...
    std::map<GridXY, std::string> contents;
    std::map<std::string, float> cycles;               // DropGenericTime by crop (default 30)
    std::vector<GridXY> finalBridge;                   // the final section's bridge, shore outward
    bool seaplane = false;                             // the shipped seaplane beyond the bridge's end
    bool mapCells = false;                             // every parcel carries the shipped map cell
    engine::Vector3 start{3, 0, -15};
    bool tuning = true;  // a record for every crop used: DropValue 2, LevelExtraValue 1
    std::map<std::string, std::pair<int, float>> values;  // other tuning: DropValue, LevelExtraValue
};

engine::Json TinyWorld(const TinyMap& map, const std::string& id);
// Makes `node` the resource "Worlds/" + id.
void PutWorld(const std::string& id, engine::Json node);

}  // namespace pf::test
