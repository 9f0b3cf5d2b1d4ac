/*
 * Checks a built world and returns its problems as sentences; it corrects nothing and carries on
 * after each finding, so one run can report many. Check walks sections first, then parcels twice:
 * the first pass sets aside parcels whose grid index would overflow, and later passes skip them
 * before reading an index. The second pass hands barns, animals and trees to helpers, which report
 * through the same lambda into one list. World-wide tests on names, crops, purchasable land, the
 * start and the colour preset follow. Rules registered through AddRule live in a function-local
 * list shared by the whole program and run last.
 */
#include "world/WorldValidator.h"

#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

#include "actors/AnimalController.h"
#include "actors/WorkerController.h"
#include "core/GameController.h"
#include "engine/json/Json.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Transform.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldDescription.h"
#include "world/WorldLayers.h"
#include "world/WorldSection.h"

namespace {
// The list is built on the first call, so a rule can be registered during static initialisation
// without depending on which source file is initialised first.
std::vector<std::pair<std::string, WorldValidator::Rule>>& Rules() {
    static std::vector<std::pair<std::string, WorldValidator::Rule>> rules;
    return rules;
}

// Reads the grid index, so call it only for parcels that passed OffGrid; the off-grid message in
// Check prints the raw position instead.
std::string Where(Parcel& p) {
    return "parcel " + p.Name() + " at (" + std::to_string(p.Index().x) + ", " + std::to_string(p.Index().y) + ")";
}

// The grid key y + 10000·x names one cell while |y| < 5000, and fits a 32-bit integer while
// |x| stays within this many columns.
constexpr double kMaxColumn = 214747;
// Rows must stay strictly below this limit for keys to be unique: row 5000 of column 0 and row
// -5000 of column 1 would both give the key 5000. At the column limit the largest key is
// 2147470000 + 4999 = 2147474999, still below 2147483647.
constexpr double kRowLimit = 5000;

// Why a place is off the grid (a grid index would overflow there); empty on the grid.
std::string OffGrid(const engine::Vector3& at) {
    // Divides as double and floors, so a position half a cell left of the origin falls in column
    // -1 rather than 0. The result stays a double because converting an out-of-range value to int
    // is undefined.
    const double column = std::floor(static_cast<double>(at.x) / Parcel::Size);
    const double row = std::floor(static_cast<double>(at.z) / Parcel::Size);
    // Tested first because a NaN compares false with everything and would slip past the column
    // test below.
    if (!std::isfinite(column) || !std::isfinite(row)) return "lies nowhere on the grid";
    if (std::fabs(column) > kMaxColumn) return "lies outside the grid's columns (|x| <= 214747)";
    if (!(std::fabs(row) < kRowLimit)) return "lies outside the grid's rows (|y| < 5000)";
    return {};
}

// Accepts exactly one underscore with text on both sides: "Farm_1" passes, while "Farm", "_1",
// "Farm_" and "A_B_1" fail.
bool IsSectionName(const std::string& name) {
    const size_t u = name.find('_');
    return u != std::string::npos && u > 0 && u + 1 < name.size() && name.find('_', u + 1) == std::string::npos;
}

// Examines each crop once per Check, however many objects use it; the reported set remembers it,
// and the message names only the first user met. A null crop returns silently, since the field,
// animal and tree checks report a missing product themselves.
void RequireTuning(World& world, const std::shared_ptr<CropData>& crop, const std::string& user,
                   std::set<const CropData*>& reported, std::vector<std::string>& problems) {
    if (!crop || reported.count(crop.get())) return;
    reported.insert(crop.get());
    if (!world.FindCropDataValue(crop.get()))
        problems.push_back("crop " + crop->cropName + " (" + user + ") has no tuning record");
    // Equal bounds pass, as they describe a fixed drop amount.
    if (crop->DropAmount.Max < crop->DropAmount.Min)
        problems.push_back("crop " + crop->cropName + " (" + user + ") has a DropAmount whose Max is below its Min");
}
// A barn is collected from the parcel below it, reads a price for every level and sends its
// workers only to fields of its own section.
template <class Problem>
void CheckBarn(World& world, Parcel& p, Barn& b, Problem& problem) {
    // Without a running GameController the level counts fall back to 100 barn levels and 20 worker
    // upgrades.
    const GameController* game = GameController::Instance();
    const size_t barnLevels = static_cast<size_t>(game ? game->BarnNbUpgrades : 100);
    // One price more than the upgrades, because the first pays for the hire: 20 upgrades need 21
    // prices.
    const size_t workerLevels = static_cast<size_t>(game ? game->WorkersNbUpgrades : 20) + 1;
    const std::string where = "barn " + b.Name() + " on " + Where(p);
    // May be null when the barn's parcel has no section above it; the comparisons below then
    // expect null for the other objects as well.
    WorldSection* section = p.GetComponentInParent<WorldSection>();
    Parcel* below = world.GetParcelAtIndex(p.Index().x, p.Index().y - 1);
    // The three tests form a chain, so only the first that applies is reported, and below is
    // dereferenced only once it is known to exist.
    if (!below) problem(where + " has no parcel below it to be collected from");
    else if (below->Barn) problem(where + " has another barn below it");
    else if (below->GetComponentInParent<WorldSection>() != section) problem(where + ": the parcel below it is in another section");
    if (b.BarnPrices.size() < barnLevels)
        problem(where + " has " + std::to_string(b.BarnPrices.size()) + " capacity prices, fewer than its " +
                std::to_string(barnLevels) + " levels");
    const std::vector<HugeNumber>* lists[] = {&b.Worker1Prices, &b.Worker2Prices, &b.Worker3Prices};
    for (size_t k = 0; k < 3; ++k)
        if (lists[k]->size() < workerLevels)
            problem(where + ": worker " + std::to_string(k + 1) + " has " + std::to_string(lists[k]->size()) +
                    " prices, fewer than the hire and " + std::to_string(workerLevels - 1) + " upgrades");
    if (b.Workers.size() > static_cast<size_t>(Barn::NB_WORKERS))
        problem(where + " has " + std::to_string(b.Workers.size()) + " worker slots, more than 3");
    for (size_t k = 0; k < b.Workers.size(); ++k) {
        const WorkerController* w = b.Workers[k].Get();
        const std::string who = where + ": worker " + std::to_string(k + 1);
        // A missing worker is reported and skipped, because the field checks below dereference it.
        if (!w) {
            problem(who + " is missing");
            continue;
        }
        if (w->Fields.empty()) problem(who + " serves no field");
        for (const auto& f : w->Fields) {
            const ::Field* field = f.Get();
            if (!field) problem(who + " serves a missing field");
            else if (field->GetComponentInParent<WorldSection>() != section)
                problem(who + " serves " + field->Name() + ", outside the barn's section");
        }
    }
}
}  // namespace

// Whether a template's root carries a component of one of the types.
bool TemplateRootHas(const engine::TemplateRef& ref, std::initializer_list<const char*> types) {
    // Looks the template up as JSON, without instantiating it, and compares the "type" strings of
    // its own components; children are not searched. An unset reference, an unknown template or
    // one without components gives false.
    const engine::Json* node = ref.IsSet() ? engine::SceneFile::Template(ref.name) : nullptr;
    if (!node || !node->contains("components")) return false;
    for (const auto& c : (*node)["components"])
        for (const char* type : types)
            if (c.value("type", std::string()) == type) return true;
    return false;
}

// An animal yields an animal product, is found on the animals' layer with a body to flee with,
// and its game, when it has one, is an animal's game.
template <class Problem>
void CheckAnimal(Parcel& p, AnimalController& a, Problem& problem) {
    const std::string where = Where(p) + ": its animal";
    if (a.IsPassingByAnimal) problem(where + " is a passing-by animal");
    if (!a.Loot) problem(where + " yields nothing");
    else if (a.Loot->CropType != CropType::Animal) problem(where + " yields " + a.Loot->cropName + ", not an animal product");
    if (a.gameObject()->Layer() != WorldLayers::Animal) problem(where + " is not on the layer Animal");
    if (!a.gameObject()->GetComponent<engine::Rigidbody>() || !a.gameObject()->GetComponent<engine::Collider>())
        problem(where + " has no body or no collider");
    // The game is optional for an animal, so an unset reference passes here, whereas CheckTree
    // treats an unset game as a problem.
    if (a.MiniGame.IsSet() && !TemplateRootHas(a.MiniGame, {"MiniGameCow", "MiniGameSheep"}))
        problem(where + "'s mini-game " + a.MiniGame.name + " is no animal's game");
}

// A tree bears a fruit in enough slots to be shaken, each slot holding its fruit, is found by
// the farmer's detection, and starts the tree-shaking game.
template <class Problem>
void CheckTree(Parcel& p, ::Tree& t, Problem& problem) {
    const std::string where = Where(p) + ": its tree";
    const GameController* game = GameController::Instance();
    const size_t minimum = static_cast<size_t>(game ? game->MinFruitNumberToHarvest : 4);
    if (!t.Data) problem(where + " bears nothing");
    else if (t.Data->CropType != CropType::Tree) problem(where + " bears " + t.Data->cropName + ", not a fruit");
    // The count must exceed the minimum: with the fallback of 4, a tree with 4 slots is reported
    // and one with 5 passes.
    if (t.Fruits.size() <= minimum)
        problem(where + " has " + std::to_string(t.Fruits.size()) + " fruit slots: it could never be shaken");
    for (const auto& slot : t.Fruits)
        if (!slot || slot->transform()->childCount() == 0) problem(where + " has a fruit slot without its fruit");
    bool detected = false;
    // One collider on the layer is enough, on any object the search returns; the others may sit on
    // different layers.
    for (engine::Collider* c : t.gameObject()->GetComponentsInChildren<engine::Collider>(true))
        detected |= c->gameObject()->Layer() == WorldLayers::Detection;
    if (!detected) problem(where + " has no volume on the layer Detection");
    if (!TemplateRootHas(t.MiniGame, {"MiniGameTree"})) problem(where + " has no tree-shaking game");
}

// Adding a rule under a name already in use replaces the old one and puts the new one at the end
// of the run order. The removal has to come first, while name still holds its text, since the next
// line moves it away.
void WorldValidator::AddRule(std::string name, Rule rule) {
    RemoveRule(name);
    Rules().emplace_back(std::move(name), std::move(rule));
}

// Removes by exact name; an unknown name leaves the list as it was.
void WorldValidator::RemoveRule(const std::string& name) {
    std::erase_if(Rules(), [&name](const auto& r) { return r.first == name; });
}

// The description is optional: with null, only the comparison of parcel counts is left out.
std::vector<std::string> WorldValidator::Check(World& world, const WorldDescription* description) {
    std::vector<std::string> problems;
    auto problem = [&problems](std::string s) { problems.push_back(std::move(s)); };

    // Sections: ordered, named "Name_Id", at least seven in gameplay order.
    if (world.Sections.empty()) problem("the world has no section");
    for (size_t i = 0; i < world.Sections.size(); ++i) {
        WorldSection* s = world.Sections[i].Get();
        if (!s) {
            problem("section " + std::to_string(i) + " is missing");
            continue;
        }
        if (!IsSectionName(s->Name())) problem("section name '" + s->Name() + "' is not of the form Name_Id");
        // Each section is compared with the one just before it, and equal edges count as
        // unordered: LeftMostX values 0, 40, 40 report the second pair. A missing predecessor is
        // skipped, having been reported already.
        if (i > 0)
            if (WorldSection* prev = world.Sections[i - 1].Get(); prev && !(prev->LeftMostX < s->LeftMostX))
                problem("sections " + prev->Name() + " and " + s->Name() + " are not ordered by LeftMostX");
    }
    if (world.SectionsInGameplayOrder.size() < 7)
        problem("only " + std::to_string(world.SectionsInGameplayOrder.size()) + " sections in gameplay order (7 needed)");
    std::set<const WorldSection*> ordered;
    for (const auto& r : world.SectionsInGameplayOrder) {
        WorldSection* s = r.Get();
        if (!s) {
            problem("a section in gameplay order is missing");
            continue;
        }
        // The set holds pointers, so this finds the same section listed twice, not two sections
        // with the same name.
        if (!ordered.insert(s).second) problem("section " + s->Name() + " is twice in gameplay order");
        bool listed = false;
        for (const auto& t : world.Sections) listed |= t.Get() == s;
        if (!listed) problem("section " + s->Name() + " is in gameplay order but not among the sections");
    }
    if (world.EconomyInflation < 1) problem("EconomyInflation must be at least 1");

    // Parcels: one per cell, neighbours as on the grid, membership three ways.
    std::unordered_map<int, Parcel*> cells;
    std::set<std::string> parcelNames;
    std::map<std::string, int> saveNames;
    std::map<WorldSection*, int> barnsPerSection;
    std::set<const CropData*> reported;
    std::set<const Parcel*> offGrid;  // no further rule reads their grid index
    bool anyBridge = false;
    for (const auto& ref : world.Parcels) {
        Parcel* p = ref.Get();
        if (!p) {
            problem("a parcel of the list is missing");
            continue;
        }
        // Must come before Index() is called, because the index of such a position would overflow.
        // Skipping the parcel also keeps it out of the cell, name and bridge bookkeeping below.
        if (std::string off = OffGrid(p->transform()->Position()); !off.empty()) {
            const engine::Vector3 at = p->transform()->Position();
            problem("parcel " + p->Name() + " at x " + std::to_string(at.x) + ", z " + std::to_string(at.z) + " " + off);
            offGrid.insert(p);
            continue;
        }
        const ParcelPosition i = p->Index();
        // emplace keeps the first parcel of a cell, so every later one in that cell is reported
        // against that first occupant.
        if (auto [it, fresh] = cells.emplace(i.GetHashCode(), p); !fresh)
            problem(Where(*p) + " shares its cell with " + it->second->Name());
        if (!parcelNames.insert(p->Name()).second) problem("two parcels are named " + p->Name());
        anyBridge |= p->IsBridge;
    }
    // The order is that of the Neighbors list and of the side names below; change all three
    // together. For the parcel at (3, 2) the expected cells are (3, 3), (4, 2), (3, 1) and (2, 2).
    const ParcelPosition steps[4] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    const char* sides[4] = {"UP", "RIGHT", "DOWN", "LEFT"};
    for (const auto& ref : world.Parcels) {
        Parcel* p = ref.Get();
        if (!p || offGrid.count(p)) continue;
        const ParcelPosition i = p->Index();
        if (p->Neighbors.size() != 4) {
            problem(Where(*p) + " lists " + std::to_string(p->Neighbors.size()) + " neighbours (4 needed)");
        } else {
            for (int k = 0; k < 4; ++k) {
                // Null where the cell is empty, so at the edge of the land the matching Neighbors
                // entry must be null too.
                Parcel* expected = world.GetParcelAtIndex(i.x + steps[k].x, i.y + steps[k].y);
                if (p->Neighbors[static_cast<size_t>(k)].Get() != expected)
                    problem(Where(*p) + ": its " + sides[k] + " neighbour is not the parcel of that cell");
            }
        }
        // Membership by position must agree with membership by scene hierarchy; the SectionIndex
        // test below adds the third view. A parcel that has no section either way passes this
        // comparison.
        WorldSection* byX = world.GetSectionForX(p->transform()->Position().x);
        WorldSection* byTree = p->GetComponentInParent<WorldSection>();
        if (byX != byTree)
            problem(Where(*p) + " lies in the x range of " + (byX ? byX->Name() : "no section") + " but belongs to " +
                    (byTree ? byTree->Name() : "no section"));
        // Only indices below 900 are compared with the section list: a parcel under Sections[2]
        // must carry 2. The count of purchasable parcels further down uses the same bound, so keep
        // the two in step.
        if (p->SectionIndex < 900) {
            int treeIndex = -1;
            for (size_t s = 0; s < world.Sections.size(); ++s)
                if (world.Sections[s].Get() == byTree) treeIndex = static_cast<int>(s);
            if (p->SectionIndex != treeIndex)
                problem(Where(*p) + " has SectionIndex " + std::to_string(p->SectionIndex) + " but sits in section " +
                        std::to_string(treeIndex));
        }
        for (const auto& d : p->ParcelDependencies)
            if (!d) problem(Where(*p) + " depends on a missing parcel");
        if (::Field* f = p->Field.Get()) {
            if (!f->Crop) problem(Where(*p) + ": its field has no crop");
            else if (f->Crop->CropType != CropType::Field) problem(Where(*p) + ": its field grows " + f->Crop->cropName + ", not a field crop");
            RequireTuning(world, f->Crop, "field " + f->Name(), reported, problems);
            // Fields, barns, animals and trees count into one map, so a field and a barn with the
            // same name clash just as two fields do.
            ++saveNames[f->Name()];
        }
        if (::Barn* b = p->Barn.Get()) {
            CheckBarn(world, *p, *b, problem);
            ++saveNames[b->Name()];
            if (WorldSection* section = p->GetComponentInParent<WorldSection>())
                if (++barnsPerSection[section] == 2) problem("section " + section->Name() + " holds more than one barn");
        }
        if (AnimalController* a = p->Animal.Get()) {
            RequireTuning(world, a->Loot, "animal of " + p->Name(), reported, problems);
            CheckAnimal(*p, *a, problem);
            ++saveNames[a->Name()];
        }
        if (::Tree* t = p->Tree.Get()) {
            RequireTuning(world, t->Data, "tree of " + p->Name(), reported, problems);
            CheckTree(*p, *t, problem);
            ++saveNames[t->Name()];
        }
    }
    // Runs after the whole pass, so each shared name gives one message with its full count.
    for (const auto& [name, count] : saveNames)
        if (count > 1) problem(std::to_string(count) + " objects share the save name " + name);
    // Fish belong to no parcel's field, barn, animal or tree, so they are loaded by name here, and
    // only when a bridge parcel was seen on the grid.
    if (anyBridge)
        for (const char* fish : {"SmallFish", "MediumFish", "RareFish"})
            RequireTuning(world, engine::Resources::Load<CropData>(CropData::ResourcePath(fish)), "fishing", reported, problems);
    for (const auto& v : world.CropDataValues) {
        if (v->DropValue < 0) problem("crop " + v->Name + " has a negative DropValue");
        // Written as a negated comparison so that NaN is reported along with zero and negative
        // times.
        if (!(v->DropGenericTime > 0)) problem("crop " + v->Name + " has no production cycle (DropGenericTime)");
    }

    // Something to buy beside the starting land.
    bool offered = false;
    // Counts every locked parcel on the grid with an index below 900, whether or not it touches
    // unlocked land; offered needs just one locked parcel beside an unlocked one.
    int purchasable = 0;
    for (const auto& ref : world.Parcels) {
        Parcel* p = ref.Get();
        if (!p || !p->IsLocked || offGrid.count(p)) continue;
        if (p->SectionIndex < 900) ++purchasable;
        const ParcelPosition i = p->Index();
        // Looks neighbours up by cell rather than through the Neighbors lists, so a wrong list
        // reported above does not distort this result.
        for (const auto& s : steps)
            if (Parcel* n = world.GetParcelAtIndex(i.x + s.x, i.y + s.y); n && !n->IsLocked) offered = true;
    }
    if (!offered) problem("no locked parcel touches the starting land: nothing can ever be bought");
    const engine::Vector3 start = world.PlayerStartPos;
    // The off-grid test guards the position lookup from overflow; a start off the grid is then
    // reported as lying on no unlocked parcel.
    Parcel* startParcel = OffGrid(start).empty() ? world.GetParcelAtPosition(start.x, start.z) : nullptr;
    if (!startParcel || startParcel->IsLocked) problem("the player's start lies on no unlocked parcel");
    else if (!world.GetParcelAtIndex(startParcel->Index().x, startParcel->Index().y + 1))
        problem("no parcel lies north of the player's start");
    // The description must state exactly the number counted above, so locking, unlocking or adding
    // a parcel with an index below 900 means updating it.
    if (description && description->LockedParcels != purchasable)
        problem("the world description counts " + std::to_string(description->LockedParcels) + " parcels to buy, the world has " +
                std::to_string(purchasable));

    // The colour preset must be a list.
    if (auto preset = engine::ParseJson(world.ColorPreset, "the colour preset"); !preset)
        problem("the colour preset is not valid JSON");
    else if (!preset->is_array())
        problem("the colour preset is not a list");

    // Rules run in the order they were added and append straight to the same list, after the
    // built-in findings. A rule must not call AddRule or RemoveRule while it runs, because that
    // would change the list being iterated.
    for (auto& [name, rule] : Rules()) rule(world, problems);
    return problems;
}
