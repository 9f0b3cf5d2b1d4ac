#pragma once
// A farm world on its own: a fresh scene with a world controller, small worlds drawn as text
// maps, and a stand-in for the game around it (money, inventory, save, analytics, the player).
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/FarmSave.h"
#include "core/HugeNumber.h"
#include "engine/json/Json.h"
#include "engine/math/Vector3.h"
#include "tests/support/EngineTest.h"
#include "world/CropData.h"
#include "world/IBarnContent.h"
#include "world/IFieldActor.h"

class Field;
class FieldCell;
class Parcel;
class WorldController;
class WorldSection;

namespace pf::test {

// What the world asks of the game controller, the interface and the player, recorded.
struct FakeGame {
    std::shared_ptr<FarmSave> save = std::make_shared<FarmSave>();
    int saves = 0;
    std::vector<std::pair<std::string, float>> events;
    std::vector<std::string> sounds;
    std::vector<float> ticks;
    std::map<std::string, int> inventory;
    HugeNumber moneyAdded = HugeNumber(0);
    std::optional<engine::Vector3> player;
    std::set<Parcel*> offered;
    bool common = false;

    void Install();
    int Inventory(const std::string& crop) const {
        auto it = inventory.find(crop);
        return it == inventory.end() ? 0 : it->second;
    }
};

// A map row by row from the top; x grows to the right, y downward rows. Cells:
//   ' ' no parcel   '.' locked land     'S' unlocked land   '=' locked bridge
//   'c' 'w' locked Corn / Wheat field   'C' 'W' unlocked Corn / Wheat field
struct TinyMap {
    std::vector<std::string> rows;
    int left = 0;  // grid x of the first column
    int top = 0;   // grid y of the first row
    // Section names and the grid x each starts at (default: one section "Farm_1" from `left`).
    std::vector<std::pair<std::string, int>> sections;
    int inflation = 1;
    std::map<std::pair<int, int>, double> prices;  // default 30
    std::map<std::pair<int, int>, int> land;       // LandUnlockPrice
    std::map<std::pair<int, int>, std::vector<std::pair<int, int>>> deps;  // ParcelDependencies
    std::map<std::pair<int, int>, std::string> tracking;                  // TrackingID
    engine::Vector3 start{3, 0, -15};
    bool tuning = true;  // a record for every crop used
};

engine::Json TinyWorld(const TinyMap& map, const std::string& id);

// A barn that counts what it is given.
class FakeBarn : public engine::Behaviour, public IBarnContent {
public:
    std::shared_ptr<CropData> crop;
    float fillPerMinute = 0;
    bool unlocked = true;
    int stock = 0;
    float ratio = -1;
    void Init(bool) override {}
    int WorkerCount() const override { return 1; }
    std::shared_ptr<CropData> WorkerCrop(int) const override { return crop; }
    float WorkerFillPerMinute(int) const override { return fillPerMinute; }
    bool IsWorkerOfCropTypeUnlocked(const CropData&) const override { return unlocked; }
    void AddToBarn(const std::shared_ptr<CropData>&, int amount) override { stock += amount; }
    float GetActualFullnessRatio() const override { return ratio; }
    void ForEachStock(const std::function<void(const std::shared_ptr<CropData>&, int)>& fn) const override { fn(crop, stock); }
    void SetBigBarn(bool) override {}
};

// A human working crop cells: the player or a worker.
class FakeActor : public engine::Behaviour, public IFieldActor {
public:
    bool player = true;
    int purse = 0;
    int dropsArrived = 0;
    bool IsPlayer() const override { return player; }
    bool IsWorker() const override { return !player; }
    void IncreasePurseQuantity(int amount) override { purse += amount; }
    void OnDropAddedToPurse() override { ++dropsArrived; }
    engine::Transform* CollectRoot() const override { return transform(); }
};

class WorldTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A world controller whose travel list names these worlds (put with PutWorld first).
    WorldController* MakeController(const std::vector<std::string>& ids);
    static void PutWorld(const std::string& id, engine::Json node);
    // Puts the map as world `id`, makes a controller for it alone and loads it.
    WorldController* LoadTiny(const TinyMap& map, const std::string& id = "Tiny");

    Parcel* ParcelAt(int x, int y);
    Field* FieldAt(int x, int y);
    WorldSection* Section(const std::string& name);
    std::shared_ptr<CropData> Crop(const std::string& name);
    // A camera that sees the whole tiny world (cells on screen change with their show).
    void AddCameraOver(const engine::Vector3& centre, float height = 40);

    FakeGame game;
    WorldController* controller = nullptr;
};

}  // namespace pf::test
