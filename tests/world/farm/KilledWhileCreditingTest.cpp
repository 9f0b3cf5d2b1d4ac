// A child process plays one collection (a sale, a barn's hand-over, a tree's game, collect-all
// over the trees, an animal's product), saving now and then as the game's other save points do,
// and is killed at a random moment, many times: the newest save start-up finds never holds less
// than the game held before the collection began.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "actors/AnimalController.h"
#include "actors/Merchand.h"
#include "core/AnimalSave.h"
#include "core/BarnSave.h"
#include "core/GameController.h"
#include "core/JSONUtils.h"
#include "core/SaveRecovery.h"
#include "core/TreeSave.h"
#include "engine/json/File.h"
#include "engine/math/Random.h"
#include "tests/world/farm/WorldFixture.h"
#include "world/Barn.h"
#include "world/Parcel.h"
#include "world/Tree.h"
#include "world/WorldSection.h"

namespace fs = std::filesystem;

namespace pf::test {
namespace {

using Root = GenericGameSave<FarmSave>;

// What the player owns in a saved world record, counted in one unit of the scenario.
using Worth = std::function<double(const WorldSave&)>;

int Count(const WorldSave& w, const std::string& crop) {
    int n = 0;
    for (const auto& c : w.Crops)
        if (c->Name == crop) n += c->Amount;
    return n;
}

class KilledWhileCreditingTest : public WorldTest {
protected:
    // A merchant of corn, an apple tree, a chicken and a barn, all open.
    void StartFarm() {
        TinyMap m;
        m.rows = {"SSSS", "SSSS"};
        m.top = -3;
        m.merchants[{3, -3}] = {"Corn"};
        m.contents = {{{0, -3}, "Tree_Apple"}, {{1, -3}, "Chicken"}};
        m.barns[{2, -3}] = TinyBarn{};
        // Nothing grows back while a run lasts.
        m.cycles = {{"Apple", 1e7f}, {"Egg", 1e7f}};
        m.values = {{"Corn", {3, 0}}};
        LoadTiny(m);
    }
    Merchand* Merchant() { return ParcelAt(3, -3)->Merchant.Get(); }
    Tree* AppleTree() { return ParcelAt(0, -3)->Tree.Get(); }
    AnimalController* Chicken() { return ParcelAt(1, -3)->Animal.Get(); }
    Barn* TheBarn() { return ParcelAt(2, -3)->Barn.Get(); }

    // Runs `play` (one call a frame, true once the collection is over) in child processes
    // started from the scene as it stands, and kills them at random moments.
    void KillWhilePlaying(const std::function<bool(int frame)>& play, const Worth& worth, int runs = 25) {
        engine::Log::SetConsoleEnabled(false);
        game->SaveGame();
        const fs::path file = TempDir() / "save.json";
        const std::string start = engine::ReadTextFile(file.string()).value_or("");
        ASSERT_FALSE(start.empty());
        const double before = worth(*Loaded()->GameSave->GetWorldSave(0, false));
        ASSERT_GT(before, 0);

        std::mt19937 rng(2027);
        double playTime = 0;  // measured by the first run, which is not killed
        int changed = 0;
        for (int run = 0; run < runs; ++run) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(TempDir()))
                if (entry.path().filename().string().rfind("save.json", 0) == 0) fs::remove(entry.path(), ec);
            ASSERT_TRUE(engine::WriteFileAtomic(file.string(), start));
            int pipe[2];
            ASSERT_EQ(::pipe(pipe), 0);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(pipe[0]);
                // The game's other save points come at moments of their own.
                engine::Random::InitState(run + 1);
                std::mt19937 saves(static_cast<unsigned>(run));
                if (::write(pipe[1], "s", 1) != 1) ::_exit(1);
                for (int frame = 0; frame < 60 * 10; ++frame) {
                    const bool over = play(frame);
                    Step();
                    if (saves() % 8 == 0) game->SaveGame();
                    if (over) break;
                }
                if (::write(pipe[1], "d", 1) != 1) ::_exit(1);
                ::_exit(0);
            }
            ::close(pipe[1]);
            auto wait = [&] {
                pollfd p{pipe[0], POLLIN, 0};
                char c;
                return ::poll(&p, 1, 60000) == 1 && ::read(pipe[0], &c, 1) == 1;
            };
            ASSERT_TRUE(wait()) << "the child did not start (run " << run << ")";
            const auto began = std::chrono::steady_clock::now();
            if (run == 0) {
                ASSERT_TRUE(wait()) << "the child did not finish";
                playTime = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            } else {
                std::uniform_real_distribution<double> moment(0, playTime);
                std::this_thread::sleep_for(std::chrono::duration<double>(moment(rng)));
                ::kill(child, SIGKILL);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            ::close(pipe[0]);

            auto saved = Loaded();
            ASSERT_TRUE(saved) << "run " << run;
            auto world = saved->GameSave->GetWorldSave(0, false);
            ASSERT_TRUE(world);
            const double after = worth(*world);
            EXPECT_GE(after, before - 1e-6) << "run " << run << " lost " << before - after;
            if (engine::ReadTextFile(file.string()).value_or("") != start) ++changed;
        }
        // Some kills came after a save in the middle of the collection.
        EXPECT_GT(changed, 0);
        engine::Log::SetConsoleEnabled(true);
    }

    // The newest save start-up would read.
    std::shared_ptr<Root> Loaded() {
        std::shared_ptr<Root> loaded;
        SaveRecovery::Load("save.json", [&](const std::string& text, std::string& error) {
            loaded = JSONUtils::ParseSave<Root>(text, error);
            return loaded != nullptr;
        });
        return loaded;
    }
};

TEST_F(KilledWhileCreditingTest, ASale) {
    StartFarm();
    const auto corn = Crop("Corn");
    game->AddToInventory(corn, 3000, false);
    game->UpdateCropsSave();
    const double price = GameController::GetCropPriceWithInflation(corn).ToLossyDouble();
    ASSERT_GT(price, 0);
    Merchand* merchant = Merchant();
    int soldOut = -1;
    KillWhilePlaying(
        [&](int frame) {
            merchant->SellFrame({}, nullptr, 1);
            if (soldOut < 0 && !game->Inventory.Contains(corn)) soldOut = frame;
            // The coins of the last batches land and fly meanwhile.
            return soldOut >= 0 && frame > soldOut + 180;
        },
        [&](const WorldSave& w) { return w.Balance.ToLossyDouble() + price * Count(w, "Corn"); });
}

TEST_F(KilledWhileCreditingTest, ABarnsHandOver) {
    StartFarm();
    Barn* barn = TheBarn();
    ASSERT_TRUE(barn);
    AddBarn(barn->GetComponentInParent<WorldSection>(), Crop("Corn"), 0);
    CropInventory stock;
    stock.Set(Crop("Corn"), 400);
    barn->SetPurseDico(stock);
    barn->Save->Crops[0] = 400;
    const std::string id = barn->Name();
    KillWhilePlaying(
        [&](int frame) {
            if (frame == 0) game->CollectAllBarns(nullptr);
            return frame > 200;
        },
        [id](const WorldSave& w) {
            int stocked = 0;
            for (const auto& b : w.Barns)
                if (b->ID.value_or("") == id) stocked += b->Crops[0];
            return static_cast<double>(stocked + Count(w, "Corn"));
        });
}

// The apples a saved tree holds, as the tree reads its record (all six without one), and
// those in the inventory.
double TreeWorth(const WorldSave& w, const std::string& name) {
    double fruit = 6;
    for (const auto& t : w.Trees)
        if (t->Name == name) {
            const double elapsed = (engine::DateTime::Now() - t->LastCheckinTime).TotalSeconds();
            const double ratio = std::clamp(std::max(0.0, elapsed / 1e7) + t->LastCheckinRatio, 0.0, 1.0);
            fruit = std::floor(ratio * 6 + 1e-4);
        }
    return fruit + Count(w, "Apple");
}

TEST_F(KilledWhileCreditingTest, ATreesGame) {
    StartFarm();
    Tree* tree = AppleTree();
    ASSERT_TRUE(tree && tree->CurrentFruitNumber() == 6);
    const std::string name = tree->gameObject()->Name();
    KillWhilePlaying(
        [&](int frame) {
            if (frame == 0) tree->SetMiniGameOngoing(true);
            if (tree->CurrentFruitNumber() > 1) {
                tree->Shake(20);
            } else if (tree->MiniGameOngoing()) {
                tree->SetMiniGameOngoing(false);
                tree->OnMiniGameCompleted();
            }
            return frame > 300;
        },
        [name](const WorldSave& w) { return TreeWorth(w, name); });
}

TEST_F(KilledWhileCreditingTest, CollectAllOverTheTrees) {
    StartFarm();
    const std::string name = AppleTree()->gameObject()->Name();
    KillWhilePlaying(
        [&](int frame) {
            if (frame == 0) game->CollectAllTrees(nullptr);
            return frame > 150;
        },
        [name](const WorldSave& w) { return TreeWorth(w, name); });
}

TEST_F(KilledWhileCreditingTest, AnAnimalsProduct) {
    StartFarm();
    AnimalController* chicken = Chicken();
    ASSERT_TRUE(chicken && chicken->ReadyToCollect());
    const std::string name = chicken->gameObject()->Name();
    const int product = Crop("Egg")->DropAmount.Max;
    KillWhilePlaying(
        [&](int frame) {
            if (frame == 0) game->CollectAllAnimals(nullptr);
            return frame > 200;
        },
        [name, product](const WorldSave& w) {
            bool collected = false;
            for (const auto& a : w.Animals)
                if (a->Name == name) collected = a->LastCollectTime != engine::DateTime::MinValue();
            return (collected ? 0.0 : product) + Count(w, "Egg");
        });
}

}  // namespace
}  // namespace pf::test
