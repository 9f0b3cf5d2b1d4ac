/*
 * Drives crop fields through sowing, watering and harvest in tiny worlds built from rows of
 * letters, and checks cell states, pick-ups, the inventory and the saved records. Joined fields of
 * one crop keep their cells in a single master field, so the tests find that master before they
 * drive it. Cells move on step by step under a human's tool, or at once through direct calls on
 * the cell or field. With a camera over the field a harvest shows pick-ups that are collected
 * later; without one it pays directly. Tests that load a world per case end the scene after each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "actors/PlayerController.h"
#include "actors/WorkerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Drop.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "ui/TutoManager.h"
#include "world/Parcel.h"
#include "world/World.h"
#include "world/WorldController.h"

namespace pf::test {
namespace {

using State = Field::State;

// Works every cell of a field that waits for the field's own work, each physics step.
class Tool : public engine::Behaviour {
public:
    engine::Ref<Field> field;
    bool working = true;
    void FixedUpdate() override {
        Field* f = field.Get();
        if (!working || !f) return;
        // The loop runs over a copy, so a change to the field's list during Interact cannot
        // invalidate it. The field's state is still read afresh for each cell: if the field flips
        // halfway, the remaining cells are compared with the new state.
        std::vector<engine::Ref<FieldCell>> cells = f->FieldCells;
        for (const auto& c : cells)
            if (c && c->CurrentState() == f->FieldState()) c->Interact(gameObject());
    }
};

// Helpers that build a small world, put humans over a field and read back cells and save records.
// In the rows a capital letter is a parcel open from the start and a lower-case one a parcel still
// to be bought.
class FieldTest : public WorldTest {
protected:
    // A human with its tool over the field: a farmer or a worker.
    static engine::GameObject* Human(bool player) {
        engine::GameObject* go = engine::GameObject::Create(player ? "Farmer" : "Worker");
        if (player) go->AddComponent<PlayerController>();
        else go->AddComponent<WorkerController>();
        return go;
    }
    Tool* Worker(Field* field, bool player = true) {
        auto* tool = Human(player)->AddComponent<Tool>();
        tool->field = field;
        return tool;
    }
    // Adds one for each match. It expects a master with live cell references, since none is
    // checked for null; a joined field that is not the master has an empty list and gives 0.
    int CountCells(Field* master, State s) {
        int n = 0;
        for (const auto& c : master->FieldCells) n += c->CurrentState() == s;
        return n;
    }
    // A tiny world of these rows from grid y -2; its field at (1, -2), a corn field by default.
    Field* LoadField(std::vector<std::string> rows = {"SC", "S."}) {
        TinyMap m;
        m.rows = std::move(rows);
        m.top = -2;
        LoadTiny(m);
        return FieldAt(1, -2);
    }
    // Sows and waters the whole field at once.
    static void Ripen(Field* field) {
        // The order matters: completing Seed brings the field to Water, and only then does
        // completing Water bring it to Harvest.
        field->CompleteState(State::Seed);
        field->CompleteState(State::Water);
    }
    // Gives null when no record has that name, which callers dereference unchecked. A name joins
    // crop and grid position, as in Field_Corn_1_-2.
    std::shared_ptr<FieldSave> Record(const std::string& name) {
        for (const auto& f : WorldRecord()->Fields)
            if (f->Name == name) return f;
        return nullptr;
    }
};

// However much one cell gives, a handful of pick-ups shows it and together they pay it all.
TEST_F(FieldTest, AHugeHarvestIsPaidWholeAndShownInAHandfulOfDrops) {
    const auto corn = Crop("Corn");
    // The definition is shared by the whole run: it gets its range back whatever happens.
    struct Kept {
        std::shared_ptr<CropData> crop;
        Range range;
        ~Kept() { crop->DropAmount = range; }
    } kept{corn, corn->DropAmount};
    // Up to 20 units each get a drop of their own; from 21 on the count stays at 20, so some drops
    // must carry more than one unit. The largest amount still fits an int.
    struct Case {
        int amount;
        int drops;
    } cases[] = {{3, 3}, {20, 20}, {21, 20}, {100000, 20}, {1000000000, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        // Equal ends take the chance out of the yield, so the payment can be compared exactly.
        corn->DropAmount = Range(c.amount, c.amount);
        Field* field = LoadField();
        AddCameraOver(field->transform()->Position());
        Ripen(field);
        auto* farmer = Human(true)->GetComponent<PlayerController>();
        // The first cell alone goes from Harvest back to Seed, with the farmer as the one to be
        // paid, so the drops counted next come from a single cell.
        field->FieldCells[0]->ChangeState(State::Seed, true, true, farmer, false, false);
        EXPECT_EQ(static_cast<int>(engine::SceneManager::Instance().FindObjectsOfType<Drop>().size()), c.drops);
        // The slowest drop needs about 0.2 + 1 + 0.2 = 1.4 s to start, bounce and be collected, so
        // 1.6 s covers them all.
        RunFor(1.6);
        EXPECT_EQ(Inventory("Corn"), c.amount);
        EndScene(true);
    }
}

TEST_F(FieldTest, CellsFollowTheirCropsTimersAndTheHarvestReachesTheInventory) {
    Field* field = LoadField();
    ASSERT_EQ(field->FieldCells.size(), 25u);
    AddCameraOver(field->transform()->Position());
    Worker(field);
    const auto corn = Crop("Corn");
    double t0 = engine::Time::NowDouble();
    std::vector<double> changes;
    State last = field->FieldState();
    int drops = 0;
    // Ends at the third change of state, or after 10 s of game time, so a field that never moves
    // on fails the test instead of hanging it.
    while (changes.size() < 3 && engine::Time::NowDouble() - t0 < 10) {
        Step();
        if (field->FieldState() != last) {
            last = field->FieldState();
            changes.push_back(engine::Time::NowDouble() - t0);
            // Counted in the very step the harvest ends, before any pick-up can have been
            // collected.
            if (last == State::Seed) drops = static_cast<int>(engine::SceneManager::Instance().FindObjectsOfType<Drop>().size());
        }
    }
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(changes[0], corn->Timers[0], 0.05);
    // The first change is measured from the start, the later ones from the change before, because
    // each timer begins when its state does.
    EXPECT_NEAR(changes[1] - changes[0], corn->Timers[1], 0.05);
    EXPECT_NEAR(changes[2] - changes[1], corn->Timers[2], 0.05);
    EXPECT_EQ(CountCells(field, State::Seed), 25);
    EXPECT_GE(drops, 25 * corn->DropAmount.Min);
    EXPECT_LE(drops, 25 * corn->DropAmount.Max);
    EXPECT_EQ(Inventory("Corn"), 0);
    // The pick-ups bounce for a second (after up to 0.2 s) and are collected 0.2 s after landing.
    RunFor(1.15);
    // The earliest pick-up is due at 1 + 0.2 = 1.2 s, so at 1.15 s nothing has been paid yet.
    EXPECT_EQ(Inventory("Corn"), 0);
    RunFor(0.3);
    // By now 1.45 s have passed, beyond the latest collection at 1.4 s. Each drop here stands for
    // one unit, so the inventory equals the number of drops.
    EXPECT_EQ(Inventory("Corn"), drops);
    EXPECT_EQ(WorldRecord()->Crops.back()->Amount, drops);
    Step();
    EXPECT_TRUE(engine::SceneManager::Instance().FindObjectsOfType<Drop>().empty());
}

TEST_F(FieldTest, TheLastThreeCellsOfAStateFlipTogetherButAHarvestNeedsEveryCell) {
    Field* field = LoadField();
    // Moves on the first cell found in the given state, without an actor, and returns at once so
    // that one call never upgrades two cells itself.
    auto upgradeOne = [&](State s) {
        for (const auto& c : field->FieldCells)
            if (c->CurrentState() == s) {
                c->Upgrade(nullptr);
                return;
            }
    };
    // After 21 upgrades 4 of the 25 cells are left and the field stays. The next leaves 3, which
    // is few enough for the field to carry them along.
    for (int i = 0; i < 21; ++i) upgradeOne(State::Seed);
    EXPECT_EQ(field->FieldState(), State::Seed);
    EXPECT_EQ(field->GetIncompleteCells(), 4);
    upgradeOne(State::Seed);
    EXPECT_EQ(field->FieldState(), State::Water);
    EXPECT_EQ(CountCells(field, State::Water), 25);
    field->CompleteState(State::Water);
    EXPECT_EQ(field->FieldState(), State::Harvest);
    // With 24 cells harvested the last one is not carried along: each ripe cell has to be
    // harvested itself for its yield.
    for (int i = 0; i < 24; ++i) upgradeOne(State::Harvest);
    EXPECT_EQ(field->FieldState(), State::Harvest);
    EXPECT_EQ(field->GetIncompleteCells(), 1);
    upgradeOne(State::Harvest);
    EXPECT_EQ(field->FieldState(), State::Seed);
}

TEST_F(FieldTest, ACellAheadOfItsFieldWaitsAndMovesOnAtTheFirstStepAfter) {
    Field* field = LoadField();
    FieldCell* ahead = field->FieldCells.front().Get();
    // Puts this one cell in Water while its field is still in Seed.
    ahead->ChangeState(State::Water, false, false, nullptr, true, true);
    engine::GameObject* actor = Human(true);
    for (int i = 0; i < 120; ++i) {
        Step();
        ahead->Interact(actor);
    }
    EXPECT_EQ(ahead->CurrentState(), State::Water);
    // The timer keeps counting while the cell waits, past the time its state needs, which is why a
    // single step is enough once the field has caught up.
    EXPECT_GT(ahead->Timer(), Crop("Corn")->Timers[1]);
    field->CompleteState(State::Seed);
    ASSERT_EQ(field->FieldState(), State::Water);
    Step();
    ahead->Interact(actor);
    EXPECT_EQ(ahead->CurrentState(), State::Harvest);
}

TEST_F(FieldTest, NeighbouringFieldsOfOneCropShareOneMasterWithASeamRow) {
    Field* a = LoadField({"SCCw", "S..."});
    Field* b = FieldAt(2, -2);
    // Two patches of 25 cells plus a seam row of 5 make 55, all held by the master.
    EXPECT_EQ(a->FieldCells.size(), 55u);
    EXPECT_TRUE(b->FieldCells.empty());
    EXPECT_EQ(b->FindMasterFields(), std::vector<Field*>{a});
    EXPECT_EQ(FieldAt(3, -2)->ConnectedFields.size(), 0u);  // wheat does not join corn
    // The seam row lies on the border between the two parcels.
    int onSeam = 0;
    for (const auto& c : a->FieldCells) onSeam += std::abs(c->transform()->Position().x - 12) < 0.01f;
    EXPECT_EQ(onSeam, 5);
}

TEST_F(FieldTest, APatchKeepsItsStateThroughAReloadWhicheverFieldBecameItsMaster) {
    Field* left = LoadField({"SCcC", "S..."});
    Field* right = FieldAt(3, -2);
    left->CompleteState(State::Seed);  // the left patch is watered
    ASSERT_EQ(left->FieldState(), State::Water);
    ASSERT_EQ(right->FieldState(), State::Seed);
    Parcel* middle = ParcelAt(2, -2);
    middle->Unlock(false);
    RunFor(1.2);
    Field* master = FieldAt(2, -2);
    // Three patches and two seams: 3 x 25 + 2 x 5 = 85. The newly bought middle field is the
    // master here.
    ASSERT_EQ(master->FieldCells.size(), 85u);
    EXPECT_EQ(master->FieldState(), State::Water);  // the first patch found, to its left
    master->CompleteState(State::Water);
    ASSERT_EQ(master->FieldState(), State::Harvest);
    // Fields that are not the master must have the state in their own records too, because another
    // field may be the master after a reload.
    for (const char* name : {"Field_Corn_1_-2", "Field_Corn_2_-2", "Field_Corn_3_-2"})
        EXPECT_EQ(Record(name)->State, static_cast<int>(State::Harvest)) << name;

    controller->ChangeWorld(0);
    Step();
    // Looked up again, as the reload makes the left field the master instead of the middle one.
    Field* reloaded = FieldAt(1, -2);
    ASSERT_EQ(reloaded->FieldCells.size(), 85u);
    EXPECT_EQ(reloaded->FieldState(), State::Harvest);
    EXPECT_EQ(CountCells(reloaded, State::Harvest), 85);
}

// A patch that forms or grows writes its state into every field's record at once, so a reload
// before its next change still finds it, whichever field is the master then.
TEST_F(FieldTest, AJoiningFieldTakesThePatchsStateIntoItsRecord) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        GridXY bought;
    };
    for (const Case& c : {Case{"the field left of a ripe one", {"ScC", "S.."}, {1, -2}},
                          Case{"the field between two patches", {"SCcC", "S..."}, {2, -2}}}) {
        SCOPED_TRACE(c.what);
        Field* ripe = LoadField(c.rows);
        // In the first case the field at (1, -2) is not bought yet and has no cells, so the ripe
        // patch is the one to its right.
        if (!ripe || ripe->FieldCells.empty()) ripe = FieldAt(2, -2);
        ASSERT_TRUE(ripe);
        Ripen(ripe);
        ASSERT_EQ(ripe->FieldState(), State::Harvest);
        ParcelAt(c.bought.first, c.bought.second)->Unlock(false);
        RunFor(1.2);
        // Checked before the reload, so it is the joining itself that must have written the state,
        // not a later change.
        for (const auto& f : WorldRecord()->Fields) EXPECT_EQ(f->State, static_cast<int>(State::Harvest)) << f->Name;
        // Reloaded before anything else changes: the patch is still ripe.
        controller->ChangeWorld(0);
        Step();
        // Either field may have become the master; the one that holds the cells is it.
        Field* master = FieldAt(1, -2)->FieldCells.empty() ? FieldAt(2, -2) : FieldAt(1, -2);
        EXPECT_EQ(master->FieldState(), State::Harvest);
        EXPECT_EQ(CountCells(master, State::Harvest), static_cast<int>(master->FieldCells.size()));
        EndScene(true);
    }
}

TEST_F(FieldTest, JoiningARipePatchKeepsItRipe) {
    Field* left = LoadField({"SCcC", "S..."});
    Ripen(left);
    ASSERT_EQ(left->FieldState(), State::Harvest);
    ParcelAt(2, -2)->Unlock(false);
    RunFor(1.2);
    Field* master = FieldAt(2, -2);
    EXPECT_EQ(master->FieldState(), State::Harvest);
    // The right patch was still in Seed, so its cells, the bought field's and both seams all had
    // to take over the ripe state.
    EXPECT_EQ(CountCells(master, State::Harvest), 85);
}

TEST_F(FieldTest, AnOffScreenHarvestStillPaysThePlayerAndTheWorker) {
    Field* field = LoadField();
    Ripen(field);
    ASSERT_EQ(field->FieldState(), State::Harvest);
    engine::GameObject* player = Human(true);
    engine::GameObject* worker = Human(false);
    auto* workerActor = worker->GetComponent<WorkerController>();
    const auto corn = Crop("Corn");
    // Steps and interacts until the cell leaves Harvest, at most 200 times. No camera is added in
    // this test, so the yield is paid without drops.
    auto harvest = [&](FieldCell* c, engine::GameObject* who) {
        for (int i = 0; i < 200 && c->CurrentState() == State::Harvest; ++i) {
            Step();
            c->Interact(who);
        }
    };
    harvest(field->FieldCells[0].Get(), player);
    const int got = Inventory("Corn");
    EXPECT_GE(got, corn->DropAmount.Min);
    EXPECT_LE(got, corn->DropAmount.Max);
    // A second cell is used because the first is no longer ripe.
    harvest(field->FieldCells[1].Get(), worker);
    EXPECT_GE(workerActor->Purse(), corn->DropAmount.Min);
    // The worker's yield goes to its own purse and leaves the player's inventory as it was.
    EXPECT_EQ(Inventory("Corn"), got);
    EXPECT_TRUE(engine::SceneManager::Instance().FindObjectsOfType<Drop>().empty());
}

TEST_F(FieldTest, RarePickUpsComeOnlyToThePlayerOutsideTheTutorialAndOncePerInterval) {
    struct Case {
        const char* what;
        bool player;
        bool tutorial;
        int expected;
    };
    for (const Case& c : {Case{"the player", true, false, 1}, Case{"a worker", false, false, 0},
                          Case{"the player in the tutorial", true, true, 0}}) {
        SCOPED_TRACE(c.what);
        // Clears what cells share between them, so that a rare pick-up in one case cannot hold
        // back one in the next.
        FieldCell::ResetShared();
        Field* field = LoadField();
        Ripen(field);
        AddCameraOver(field->transform()->Position());
        // Having a target parcel is what makes the tutorial count as running here.
        if (c.tutorial) scene.tutorial->TutoTargetParcel = ParcelAt(0, -3);
        game->DropBonusMultiplier = 30;  // every unit may be rare
        game->GoldenToolMultiplier = 0;
        // A lock sign serves as the rare pick-up, and its clones are counted by name under the
        // controller below.
        game->RareDrops = {engine::TemplateRef{"World/LockSign"}};
        Tool* tool = Worker(field, c.player);
        // All 25 cells are harvested within one interval, so even with every unit eligible the
        // player gets a single rare pick-up.
        for (int i = 0; i < 200 && field->FieldState() == State::Harvest; ++i) Step();
        tool->working = false;
        int rare = 0;
        for (engine::Transform* t : controller->transform()->Children()) rare += t->Name() == "LockSign(Clone)";
        EXPECT_EQ(rare, c.expected);
        EndScene(true);
    }
}

// A cell belongs to a field's list once, however often and from wherever it is bound again.
TEST_F(FieldTest, ACellIsListedOnceByTheFieldsItIsBoundTo) {
    Field* a = LoadField({"SCSw", "S..."});
    Field* other = FieldAt(3, -2);
    ASSERT_EQ(a->FieldCells.size(), 25u);
    FieldCell* cell = a->FieldCells.front().Get();
    auto listed = [cell](Field* f) {
        return std::count_if(f->FieldCells.begin(), f->FieldCells.end(), [cell](const auto& c) { return c.Get() == cell; });
    };
    struct Case {
        const char* what;
        std::vector<Field*> bindings;  // bound in this order, after the load
        long inA, inOther;
        Field* parent;
    };
    // The cases build on each other with the same cell. Binding to another field changes the
    // parent but leaves the cell in the old list, so from the second case on both fields list it
    // once.
    for (const Case& c : {Case{"again to its own field", {a}, 1, 0, a},
                          Case{"to another field", {other}, 1, 1, other},
                          Case{"back to its first field", {other, a, a}, 1, 1, a}}) {
        for (Field* f : c.bindings) cell->BindToField(*f);
        EXPECT_EQ(listed(a), c.inA) << c.what;
        EXPECT_EQ(listed(other), c.inOther) << c.what;
        EXPECT_EQ(cell->ParentField(), c.parent) << c.what;
        EXPECT_EQ(cell->gameObject()->Name(), "FieldCell" + c.parent->Crop->cropName) << c.what;
    }
    EXPECT_EQ(a->FieldCells.size(), 25u);
    EXPECT_EQ(other->FieldCells.size(), 1u);
}

// The soil is dry on a fresh or harvested cell and wet once watered to ripeness, in the world's
// colours, whatever colour the cell's soil showed before.
TEST_F(FieldTest, TheSoilColourFollowsTheCellsState) {
    Field* field = LoadField();
    World* world = controller->CurrentWorld();
    world->FieldCellDryColor = engine::Color(0.0f, 0.5f, 0.3f, 1);
    world->FieldCellWetColor = engine::Color(0.4f, 0.25f, 0.1f, 1);
    FieldCell* cell = field->FieldCells.front().Get();
    engine::MeshRenderer* soil = cell->FieldRoot.Get();
    ASSERT_TRUE(soil);
    // Replaces the whole property block, so each case starts with exactly one colour whatever the
    // case before left.
    auto paint = [soil](const engine::Color& c) {
        engine::MaterialPropertyBlock block;
        block.SetColor("_Color", c);
        soil->SetPropertyBlock(block);
    };
    // Compares exactly, without tolerance, so an alpha of 0.99999 is not taken for 1. It does
    // treat -0.0 and 0.0 as equal, hence the separate sign check below.
    auto same = [](const engine::Color& a, const engine::Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    const engine::Color dry = world->FieldCellDryColor, wet = world->FieldCellWetColor;
    // Near misses of the dry colour: one differs only in the sign of a zero, one only slightly in
    // alpha. A reset that skipped painting because the colour looked right already would leave
    // them in place.
    const engine::Color negativeZero(-0.0f, 0.5f, 0.3f, 1), nearlyDry(0.0f, 0.5f, 0.3f, 0.99999f), clear(0, 0, 0, 0);
    struct Case {
        const char* what;
        engine::Color before;
        std::function<void()> act;
        engine::Color expected;
    };
    for (const Case& c : {
             Case{"reset from the new dry colour", dry, [cell] { cell->Init(); }, dry},
             Case{"reset from another colour", wet, [cell] { cell->Init(); }, dry},
             Case{"reset from nearly the dry colour", nearlyDry, [cell] { cell->Init(); }, dry},
             Case{"reset from the dry colour with a negative zero", negativeZero, [cell] { cell->Init(); }, dry},
             Case{"reset from a clear colour", clear, [cell] { cell->Init(); }, dry},
             Case{"ripe at once", dry, [cell] { cell->ChangeState(State::Harvest, false, false, nullptr, true, true); }, wet},
             Case{"sown at once", wet, [cell] { cell->ChangeState(State::Seed, false, false, nullptr, true, true); }, dry},
             Case{"watered on loading", wet, [cell] { cell->ChangeState(State::Water, false, false, nullptr, true, true); }, dry},
         }) {
        paint(c.before);
        c.act();
        const engine::Color got = cell->GroundColor();
        EXPECT_TRUE(same(got, c.expected)) << c.what;
        EXPECT_EQ(std::signbit(got.r), std::signbit(c.expected.r)) << c.what;
        // The colour must be overwritten under its one name, not added as a second entry.
        EXPECT_EQ(soil->PropertyBlock().Colors().Items().size(), 1u) << c.what;
    }
}

}  // namespace
}  // namespace pf::test
