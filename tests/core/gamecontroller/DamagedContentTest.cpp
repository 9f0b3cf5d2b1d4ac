// Content that does not load (a world file cut short, empty, missing, not a world; a crop's
// file gone) never costs the player what the save holds: the game starts, plays, saves and
// quits, and the file holds everything it held before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/AnimalSave.h"
#include "core/BarnSave.h"
#include "core/CropSave.h"
#include "core/FieldSave.h"
#include "core/TreeSave.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/gamecontroller/GameControllerTest.h"

namespace fs = std::filesystem;
using namespace pf::test;

namespace {

// What a world record holds, by name: crop amounts, and the names of its other records.
struct Holdings {
    // Kept as text, so a balance is compared as it prints and a failure shows it readably.
    std::string balance;
    std::map<std::string, int> crops;
    std::set<std::string> trees, animals, fields, barns;
    size_t parcels = 0;
};

// Boils a world record down to what can be compared whatever the order of its lists. The sets drop
// repeated names, and a barn without an ID goes in as an empty name.
Holdings Of(const WorldSave& w) {
    Holdings h;
    h.balance = w.Balance.ToString();
    // Amounts add up by name, so two records of Corn with 40 and 5 count as 45, and merging them
    // is no loss.
    for (const auto& c : w.Crops) h.crops[c->Name] += c->Amount;
    for (const auto& t : w.Trees) h.trees.insert(t->Name);
    for (const auto& a : w.Animals) h.animals.insert(a->Name);
    for (const auto& f : w.Fields) h.fields.insert(f->Name);
    for (const auto& b : w.Barns) h.barns.insert(b->ID.value_or(""));
    h.parcels = w.UnlockedParcels.size();
    return h;
}

// True when nothing of some is missing from all. Extra names are allowed, since a world that loads
// may add records of its own; an empty some is always included.
bool Includes(const std::set<std::string>& all, const std::set<std::string>& some) {
    for (const auto& s : some)
        if (!all.count(s)) return false;
    return true;
}

class DamagedContentTest : public GameControllerTest {
protected:
    void TearDown() override {
        // The scene goes first, while the content it uses is still loaded. Only then is the root
        // set back and everything read from the temporary folder unloaded.
        EndScene();
        engine::Resources::SetRoot(PF_DATA_DIR);
        engine::Resources::UnloadAll();
        GameControllerTest::TearDown();
    }

    // A content folder like the shipped one, with the small world's file as given (none for a
    // missing one) and without the crop files named.
    void MakeContent(const std::optional<std::string>& worldText, const std::set<std::string>& missingCrops) {
        const fs::path root = TempDir() / "content";
        fs::remove_all(root);
        fs::create_directories(root / "Worlds");
        fs::create_directories(root / "Data");
        for (const auto& entry : fs::directory_iterator(PF_DATA_DIR)) {
            const std::string name = entry.path().filename().string();
            // Other folders are linked whole. Worlds and Data are made as real folders, so that
            // single files can be left out without touching the shipped ones.
            if (name != "Worlds" && name != "Data") fs::create_directory_symlink(entry.path(), root / name);
        }
        for (const auto& entry : fs::directory_iterator(fs::path(PF_DATA_DIR) / "Data"))
            if (!missingCrops.count(entry.path().stem().string()))
                fs::create_symlink(entry.path(), root / "Data" / entry.path().filename());
        // An empty text still makes a file, of no bytes; only nullopt leaves the file out. The two
        // are separate cases below.
        if (worldText) std::ofstream(root / "Worlds" / "Tiny.json") << *worldText;
        // Content already loaded would otherwise be used again, and the damaged files would not be
        // read at all.
        engine::Resources::UnloadAll();
        engine::Resources::SetRoot(root.string());
    }

    // A save of a game well under way in the small world.
    void SeedAGameUnderWay() {
        // The same seed record serves every case, so the lists are assigned and not added to; each
        // round starts from equal holdings.
        auto world = Seed().GetWorldSave(0, true);
        Seed().HCBalance = 321;
        world->Balance = HugeNumber(98765);
        world->Crops = {std::make_shared<CropSave>("Corn", 40), std::make_shared<CropSave>("Wheat", 12),
                        std::make_shared<CropSave>("Apple", 3)};
        world->Trees = {std::make_shared<TreeSave>("Tree_Apple_9_9", 0.5f, engine::DateTime::Now())};
        world->Animals = {std::make_shared<AnimalSave>("Chicken_8_8", engine::DateTime::Now())};
        world->Fields = {std::make_shared<FieldSave>("Field_7_7", 2)};
        auto barn = world->GetBarnSave("Barn_6_6", true);
        barn->Crops[0] = 55;
        world->UnlockedParcels = {std::make_shared<ParcelPosition>(0, -2), std::make_shared<ParcelPosition>(2, -2)};
    }
};

TEST_F(DamagedContentTest, NoDamagedContentLeavesASaveWithLessInIt) {
    TinyMap map = ControllerMap();
    map.values = {{"Wheat", {2, 1}}, {"Apple", {3, 1}}};
    const std::string world = TinyWorld(map, "Tiny").dump();
    struct Case {
        const char* what;
        std::optional<std::string> worldText;
        std::set<std::string> missingCrops;
    } cases[] = {
        {"a world cut short", world.substr(0, world.size() / 2), {}},
        {"an empty world", "", {}},
        {"no world file", std::nullopt, {}},
        {"a world that is a bare NaN", "NaN", {}},
        {"a world that is an array", "[]", {}},
        {"a crop file missing", world, {"WheatData"}},
        {"every crop file missing", world, {"CornData", "WheatData", "AppleData"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeedAGameUnderWay();
        WriteSeed();
        // Read back from the file and not taken from the seed, so both sides of the comparison
        // have been through the same writing and reading.
        const Holdings before = Of(*ReadSave()->GameSave->GetWorldSave(0, false));
        // The content must be in place before Start(), which loads it.
        MakeContent(c.worldText, c.missingCrops);
        Start();
        RunFor(2);
        // The record is saved during play and the quit is sent afterwards, so a loss at either
        // point shows in the file read below.
        game->SaveGame();
        engine::SceneManager::Instance().BroadcastQuit();
        EndScene();

        auto file = ReadSave();
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GameSave->HCBalance, 321);
        auto record = file->GameSave->GetWorldSave(0, false);
        ASSERT_TRUE(record);
        const Holdings after = Of(*record);
        EXPECT_EQ(after.balance, before.balance);
        // A crop that is gone counts as -1, which no seeded amount equals, so it fails with its
        // name and does not throw. The amounts must match exactly, a crop without its data file
        // included.
        for (const auto& [crop, amount] : before.crops) EXPECT_EQ(after.crops.count(crop) ? after.crops.at(crop) : -1, amount) << crop;
        EXPECT_TRUE(Includes(after.trees, before.trees));
        EXPECT_TRUE(Includes(after.animals, before.animals));
        EXPECT_TRUE(Includes(after.fields, before.fields));
        EXPECT_TRUE(Includes(after.barns, before.barns));
        // Unlocked parcels may grow in number but not shrink.
        EXPECT_GE(after.parcels, before.parcels);
        // The names compared above say nothing of what a barn holds, so its stock is checked here.
        // That the barn is there at all is checked by Includes.
        for (const auto& b : record->Barns) {
            if (b->ID.value_or("") == "Barn_6_6") EXPECT_EQ(b->Crops[0], 55);
        }
    }
}

}  // namespace
