#pragma once
// The farm scene as the game builds it, in a fresh headless engine: the game controller, the
// world controller over a travel list, the interface controller with its tool bar, popups and
// map, the tutorial, the player, the camera rig and the skin manager, with the publisher's SDK
// simulated ("stub"). Tests start it with a save of their own and look at the real classes.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/FarmSave.h"
#include "core/GenericGameSave.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "tests/support/EngineTest.h"
#include "tests/support/farm/TinyWorld.h"
#include "world/CropData.h"

class Barn;
class CameraRig;
class Field;
class GameController;
class MiniMapController;
class Parcel;
class PlayerController;
class PopUpPiggyBank;
class PopupWorker;
class SkinManager;
class SkinsLoader;
class ToolBox;
class TutoManager;
class UIController;
class WorldController;
class WorldSection;

namespace pf::test {

struct FarmScene {
    GameController* game = nullptr;
    WorldController* worlds = nullptr;
    UIController* ui = nullptr;
    ToolBox* tools = nullptr;
    PopupWorker* workerPopup = nullptr;
    PopUpPiggyBank* piggyBank = nullptr;
    MiniMapController* map = nullptr;
    TutoManager* tutorial = nullptr;
    PlayerController* player = nullptr;
    CameraRig* rig = nullptr;
    SkinManager* skins = nullptr;
    SkinsLoader* skinsLoader = nullptr;
};

// Builds the scene in one batch, so every reference is set before anything wakes; `configure`
// runs last, before the scene wakes. With `shippedController` the game controller is the
// shipped template (with its sound, audio and string-table managers). An empty travel list
// takes the shipped world controller with the seven shipped worlds.
FarmScene BuildFarmScene(const std::vector<std::string>& worlds, const std::function<void(FarmScene&)>& configure = {},
                         bool shippedController = false);

// The value of the last design event of that name reported (each is logged).
std::optional<float> DesignEvent(engine::ScopedLogCapture& log, const std::string& name);
// The names of the design events reported, in order.
std::vector<std::string> DesignEvents(engine::ScopedLogCapture& log);

class FarmTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The save the next start reads; written as the save file by Start once asked for.
    FarmSave& Seed();
    // Writes the seed as the save file, for a scene loaded otherwise (the game's own scene).
    void WriteSeed();
    // Builds the scene over the travel list and runs its first frame, the game's start-up.
    FarmScene& Start(const std::vector<std::string>& travel, const std::function<void(FarmScene&)>& configure = {});
    // Puts the map as world `id` and starts the game with it as its only world.
    FarmScene& StartTiny(const TinyMap& map, const std::string& id = "Tiny",
                         const std::function<void(FarmScene&)>& configure = {});
    // Ends the scene as a killed process would, ready for another Start; with forgetSave the
    // next start is a first run again.
    void EndScene(bool forgetSave = false);

    // The game's record and the loaded world's.
    std::shared_ptr<FarmSave> Save() const;
    std::shared_ptr<WorldSave> WorldRecord() const;
    // What the save file holds now; none without a file.
    std::shared_ptr<GenericGameSave<FarmSave>> ReadSaveFile() const;

    Parcel* ParcelAt(int x, int y) const;
    Field* FieldAt(int x, int y) const;
    WorldSection* Section(const std::string& name) const;
    static std::shared_ptr<CropData> Crop(const std::string& name);
    // Marks the barn's worker slot hired in the barn's record (made when missing).
    void HireInRecord(Barn& barn, int slot = 0);
    // A camera looking straight down over the point (cells on screen change with their show).
    void AddCameraOver(const engine::Vector3& centre, float height = 40);

    FarmScene scene;
    // Start builds the scene with the shipped game controller (its tuning and managers).
    bool shippedController = false;
    GameController* game = nullptr;
    WorldController* worlds = nullptr;

private:
    std::shared_ptr<FarmSave> _seed;
};

}  // namespace pf::test
