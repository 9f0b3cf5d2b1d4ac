/*
 * Builds small worlds from text maps and checks that the validator's list of problems names the
 * fault put in, or stays empty for a sound world. The largest test runs a table: a case spoils the
 * map before loading, or the built world or its description afterwards, and the joined list is
 * then searched for a phrase. Two more tests show that loading itself logs the problems as errors,
 * and that rules can be added and removed by name. An added rule belongs to the validator and not
 * to a scene, so the test that adds one has to remove it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/world/farm/WorldFixture.h"
#include "actors/AnimalController.h"
#include "engine/scene/SceneFile.h"
#include "world/Field.h"
#include "world/Tree.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"
#include "world/WorldValidator.h"

namespace pf::test {
namespace {

class ValidatorTest : public WorldTest {};

// Puts one problem on a line. An empty list gives an empty string, so comparing with "" proves
// that nothing was reported, and a failure prints the whole list.
std::string Joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

// The map holds corn on open and on locked land, fishing water, a tree and an animal, so the rules
// for these have something to look at and must still keep quiet.
TEST_F(ValidatorTest, ASoundWorldHasNoProblem) {
    TinyMap m;
    m.rows = {"SCc.", "S.=."};
    m.top = -2;
    m.contents = {{{0, -3}, "Tree_Apple"}, {{0, -2}, "Sheep"}};
    LoadTiny(m);
    EXPECT_EQ(Joined(WorldValidator::Check(*controller->CurrentWorld(), &controller->WorldDescs[0])), "");
}

// A case passes when its phrase occurs anywhere in the list. One fault may break several rules, so
// further problems are allowed: the default barn is short of both capacity and worker prices and
// has a case for each.
TEST_F(ValidatorTest, EachBrokenRuleIsNamed) {
    // The map function runs before the load and changes what gets built; the after function spoils
    // the finished world or the copied description, so its fault is not seen by the load.
    struct Case {
        const char* what;
        std::function<void(TinyMap&)> map;
        std::function<void(WorldTest&, World&, WorldDescription&)> after;
        const char* expected;
    };
    auto none = [](WorldTest&, World&, WorldDescription&) {};
    auto plain = [](TinyMap&) {};
    // Cells are 6 units wide, so the start at (9, 0, -15) lies in column floor(9 / 6) = 1 and row
    // floor(-15 / 6) = -3, which is locked. The shared map has 8 parcels, of which the two S and
    // the C are open: 5 are left to buy, and the travel list raised by one says 6.
    const Case cases[] = {
        {"a neighbour list that is not the grid", plain,
         [](WorldTest&, World& w, WorldDescription&) {
             // The parcels stay in their cells and only this list is disturbed, so the check has
             // to compare it with the grid.
             Parcel* p = w.GetParcelAtIndex(1, -2);
             std::swap(p->Neighbors[0], p->Neighbors[2]);
         },
         "UP neighbour is not the parcel of that cell"},
        {"a section name without its id", [](TinyMap& m) { m.sections = {{"Farm", 0}}; }, none, "not of the form Name_Id"},
        {"a section name with two ids", [](TinyMap& m) { m.sections = {{"Farm_1_2", 0}}; }, none, "not of the form Name_Id"},
        {"two fields with one save name", plain,
         [](WorldTest&, World& w, WorldDescription&) {
             // Both fields now answer to Field_Corn_1_-2, so a record saved under that name could
             // belong to either.
             w.GetParcelAtIndex(2, -2)->Field->gameObject()->SetName(w.GetParcelAtIndex(1, -2)->Field->Name());
         },
         "share the save name Field_Corn_1_-2"},
        {"a crop without tuning", [](TinyMap& m) { m.tuning = false; }, none, "crop Corn (field Field_Corn_1_-2) has no tuning record"},
        {"fishing without tuning",
         [](TinyMap& m) {
             m.rows = {"SCc=", "S..."};
             m.tuning = false;
         },
         none, "crop SmallFish (fishing) has no tuning record"},
        {"nothing to buy beside the start", [](TinyMap& m) { m.rows = {"SS .", "SS .."}; }, none,
         "no locked parcel touches the starting land"},
        {"a start on locked land", [](TinyMap& m) { m.start = {9, 0, -15}; }, none, "start lies on no unlocked parcel"},
        {"a travel list that miscounts", plain, [](WorldTest&, World&, WorldDescription& d) { d.LockedParcels += 1; },
         "counts 6 parcels to buy, the world has 5"},
        {"a section index that is not its section's",
         [](TinyMap& m) { m.sections = {{"West_1", 0}, {"East_2", 2}}; },
         [](WorldTest&, World& w, WorldDescription&) { w.GetParcelAtIndex(2, -2)->SectionIndex = 0; },
         "has SectionIndex 0 but sits in section 1"},
        {"a parcel in the wrong section's tree",
         [](TinyMap& m) { m.sections = {{"West_1", 0}, {"East_2", 2}}; },
         [](WorldTest&, World& w, WorldDescription&) {
             // The parcel stands in column 3, inside East_2, which begins at column 2; its new
             // parent contradicts its position.
             w.GetParcelAtIndex(3, -2)->transform()->SetParent(w.Sections[0]->transform());
         },
         "lies in the x range of East_2 but belongs to West_1"},
        {"sections out of order", [](TinyMap& m) { m.sections = {{"West_1", 0}, {"East_2", 2}}; },
         [](WorldTest&, World& w, WorldDescription&) { w.Sections[1]->LeftMostX = -50; }, "are not ordered by LeftMostX"},
        // Far off the grid a cell's key overflows a 32-bit integer.
        {"a parcel beyond the grid's columns", plain, [](WorldTest&, World& w, WorldDescription&) {
             // z -9 is still in row -2, so only the column, 300000, is out of range.
             w.GetParcelAtIndex(3, -2)->transform()->SetPosition({6.0f * 300000, 0, -9});
         }, "lies outside the grid's columns"},
        {"a parcel beyond the grid's rows", plain, [](WorldTest&, World& w, WorldDescription&) {
             // x 21 keeps the parcel in column 3, which runs from 18 to 24; only the row, -6000,
             // is out of range.
             w.GetParcelAtIndex(3, -2)->transform()->SetPosition({21, 0, -6.0f * 6000});
         }, "lies outside the grid's rows"},
        {"a parcel beyond any integer", plain, [](WorldTest&, World& w, WorldDescription&) {
             // Both coordinates are far out here; the phrase looked for is the column's.
             w.GetParcelAtIndex(3, -2)->transform()->SetPosition({-3e30f, 0, 1e30f});
         }, "lies outside the grid's columns"},
        {"a colour preset nested too deeply to read", plain, [](WorldTest&, World& w, WorldDescription&) {
             // The brackets balance, so it is the depth of 100000 alone that makes the text
             // unreadable. The check must report this and not exhaust the stack.
             w.ColorPreset = std::string(100000, '[') + std::string(100000, ']');
         }, "the colour preset is not valid JSON"},
        // A barn reads a price at every level, is collected from the parcel below it and sends its
        // workers only to fields of its own section.
        {"a barn's short price lists", [](TinyMap& m) { m.barns[{0, -2}] = TinyBarn{}; }, none,
         "has 2 capacity prices, fewer than its 100 levels"},
        {"a barn's short worker prices", [](TinyMap& m) { m.barns[{0, -2}] = TinyBarn{}; }, none,
         "worker 1 has 2 prices, fewer than the hire and 20 upgrades"},
        {"a barn with nothing below it", [](TinyMap& m) { m.barns[{0, -3}] = TinyBarn{}; }, none,
         "has no parcel below it to be collected from"},
        {"a barn's worker on another section's field",
         [](TinyMap& m) {
             // East_2 begins at column 2, so the field at (2, -2) is East's while the barn at (0,
             // -2) is West's.
             m.sections = {{"West_1", 0}, {"East_2", 2}};
             TinyBarn barn;
             barn.workers = {{2, -2}};
             m.barns[{0, -2}] = barn;
         },
         none, "worker 1 serves Field_Corn_2_-2, outside the barn's section"},
        {"a tree too small to shake", [](TinyMap& m) { m.contents = {{{0, -3}, "Tree_Apple"}}; },
         [](WorldTest&, World& w, WorldDescription&) { w.GetParcelAtIndex(0, -3)->Tree->Fruits.resize(3); },
         "has 3 fruit slots: it could never be shaken"},
        {"a tree without its game", [](TinyMap& m) { m.contents = {{{0, -3}, "Tree_Apple"}}; },
         [](WorldTest&, World& w, WorldDescription&) { w.GetParcelAtIndex(0, -3)->Tree->MiniGame = {}; },
         "has no tree-shaking game"},
        {"an animal the farmer cannot touch", [](TinyMap& m) { m.contents = {{{0, -3}, "Cow"}}; },
         [](WorldTest&, World& w, WorldDescription&) { w.GetParcelAtIndex(0, -3)->Animal->gameObject()->SetLayer(0); },
         "is not on the layer Animal"},
        {"an animal yielding fruit", [](TinyMap& m) { m.contents = {{{0, -3}, "Chicken"}}; },
         [](WorldTest& t, World& w, WorldDescription&) { w.GetParcelAtIndex(0, -3)->Animal->Loot = t.Crop("Apple"); },
         "yields Apple, not an animal product"},
        {"a cow with the tree's game", [](TinyMap& m) { m.contents = {{{0, -3}, "Cow"}}; },
         [](WorldTest&, World& w, WorldDescription&) {
             w.GetParcelAtIndex(0, -3)->Animal->MiniGame = engine::TemplateRef{"MiniGames/Tree"};
         },
         "mini-game MiniGames/Tree is no animal's game"},
        {"a parcel nowhere", plain, [](WorldTest&, World& w, WorldDescription&) {
             // NaN compares false with any bound, so a plain range test could let it through; it
             // has a message of its own.
             w.GetParcelAtIndex(3, -2)->transform()->SetPosition({std::nanf(""), 0, 0});
         }, "lies nowhere on the grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TinyMap m;
        m.rows = {"SCc.", "S..."};
        m.top = -2;
        c.map(m);
        {
            // Loading validates too and logs what it finds, so the faults put into the map are
            // captured here to keep them out of the test's output.
            engine::ScopedLogCapture quiet;
            LoadTiny(m);
        }
        World* world = controller->CurrentWorld();
        ASSERT_NE(world, nullptr);
        // This is a copy: the travel-list case can raise its count without changing the
        // controller's own entry.
        WorldDescription desc = controller->WorldDescs[0];
        c.after(*this, *world, desc);
        const std::string problems = Joined(WorldValidator::Check(*world, &desc));
        EXPECT_NE(problems.find(c.expected), std::string::npos) << problems;
        EndScene(true);
    }
}

TEST_F(ValidatorTest, ProblemsAreReportedWhenTheWorldLoads) {
    TinyMap m;
    m.rows = {"SCc.", "S..."};
    m.top = -2;
    m.tuning = false;
    // The capture has to stand before the load, because the message is logged while the world is
    // being built.
    engine::ScopedLogCapture log;
    LoadTiny(m);
    EXPECT_TRUE(log.Contains("World 'Tiny': crop Corn", engine::LogLevel::Error));
}

TEST_F(ValidatorTest, LaterContentAddsItsOwnRules) {
    // The rule returns at the first bridge found and adds its problem only when the loop ends
    // without one.
    WorldValidator::AddRule("needs a bridge", [](World& w, std::vector<std::string>& problems) {
        for (const auto& p : w.Parcels)
            if (p->IsBridge) return;
        problems.push_back("no bridge");
    });
    TinyMap m;
    m.rows = {"SC.", "S.."};
    m.top = -2;
    {
        // The rule is already in force during the load, which would log its problem as well.
        engine::ScopedLogCapture quiet;
        LoadTiny(m);
    }
    EXPECT_NE(Joined(WorldValidator::Check(*controller->CurrentWorld())).find("no bridge"), std::string::npos);
    WorldValidator::RemoveRule("needs a bridge");
    // With the rule gone the same world is sound, which shows that the bridge was its only
    // problem.
    EXPECT_EQ(Joined(WorldValidator::Check(*controller->CurrentWorld())), "");
}

}  // namespace
}  // namespace pf::test
