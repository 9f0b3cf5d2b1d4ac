/*
 * Builds the farm scene from the game's templates and runs it on the headless engine, with a save
 * the test can prepare. Seed holds that save in memory, Start writes it to disk, builds the scene
 * and steps one frame, and EndScene clears the scene so that Start can be called again in the same
 * test. Much of the game's state is static, so SetUp and TearDown reset it around each test. The
 * lookups read the running game, and give null where the game, world or parcel is not there.
 */
#include "tests/support/farm/FarmTest.h"

#include "world/Barn.h"

#include <filesystem>

#include "actors/CameraRig.h"
#include "actors/PlayerController.h"
#include "actors/SkinManager.h"
#include "actors/SkinsLoader.h"
#include "core/GameTypes.h"
#include "core/GameController.h"
#include "core/JSONUtils.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/console/Console.h"
#include "engine/device/AndroidSimulation.h"
#include "engine/device/MessageRouter.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "monetisation/ExitDetector.h"
#include "monetisation/PopUpPiggyBank.h"
#include "monetisation/SimulatedVornSdk.h"
#include "monetisation/VornAdsManager.h"
#include "ui/MiniMapController.h"
#include "ui/PopupWorker.h"
#include "ui/TutoManager.h"
#include "ui/UIRaycaster.h"
#include "ui/UIController.h"
#include "world/ColorPickerScript.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/ParcelPriceController.h"
#include "world/ToolBox.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace pf::test {

namespace {
template <class T>
T* Make(const std::string& name, engine::Transform* parent = nullptr) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// The parcels to buy in a world's template, as the travel list counts them.
int LockedParcels(const WorldDescription& d) {
    // Walks two levels of the template, sections and then their parcels. A parcel without an
    // IsLocked entry counts as locked, so three parcels of which one says false give 2. A world
    // without a template gives 0.
    int n = 0;
    if (const engine::Json* node = d.Template())
        for (const auto& section : node->value("children", engine::Json::array()))
            for (const auto& parcel : section.value("children", engine::Json::array()))
                for (const auto& c : parcel.value("components", engine::Json::array()))
                    if (c.value("type", "") == "Parcel" && c.value("IsLocked", true)) ++n;
    return n;
}
}  // namespace

FarmScene BuildFarmScene(const std::vector<std::string>& worlds, const std::function<void(FarmScene&)>& configure,
                         bool shippedController) {
    FarmScene s;
    auto& scenes = engine::SceneManager::Instance();
    scenes.BeginBatch();
    // The tutorial's arrow, as the farm scene has it before its interface (which names it).
    if (engine::GameObject* arrow = engine::SceneFile::InstantiateTemplate("Actors/TutoArrow")) arrow->SetName("TutoArrow");
    // The interface as the game has it.
    engine::GameObject* canvas = engine::SceneFile::InstantiateTemplate("Interface/GameCanvas");
    // A template that cannot be made leaves its pointers null and the build goes on, so configure
    // and the tests can meet null members.
    s.ui = canvas ? canvas->GetComponent<UIController>() : nullptr;
    if (s.ui) {
        s.tools = s.ui->ToolBox.Get();
        s.workerPopup = s.ui->PopupWorker.Get();
        s.piggyBank = s.ui->PopUpPiggyBank.Get();
        s.tutorial = canvas->GetComponentInChildren<TutoManager>(true);
    }
    // The map with its own camera and interface, as in the farm scene.
    if (engine::GameObject* map = engine::SceneFile::InstantiateTemplate("Interface/MiniMap"))
        s.map = map->GetComponent<MiniMapController>();
    // The event system beside it, as in the first scene: presses on the interface stay there.
    if (engine::GameObject* events = engine::SceneFile::InstantiateTemplate("ui/EventSystem")) {
        auto* raycaster = events->AddComponent<UIRaycaster>();
        // The raycaster works on the game canvas but takes the event system from its own object,
        // so the canvas has to exist by now.
        raycaster->Raycaster = canvas ? canvas->GetComponent<engine::GraphicRaycaster>() : nullptr;
        raycaster->EventSystem = events->GetComponent<engine::EventSystem>();
    }

    // The farmer as the farm scene has it: body, collider and skin root.
    engine::GameObject* farmer = engine::SceneFile::InstantiateTemplate("Actors/Player");
    s.player = farmer ? farmer->GetComponent<PlayerController>() : nullptr;
    Make<ExitDetector>("ExitDetector");
    s.rig = Make<CameraRig>("CameraRig");
    s.skins = Make<SkinManager>("SkinManager");
    s.skinsLoader = s.skins->gameObject()->AddComponent<SkinsLoader>();

    if (worlds.empty()) {
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate("WorldController");
        s.worlds = go ? go->GetComponent<WorldController>() : nullptr;
    } else {
        engine::GameObject* worldsObject = engine::GameObject::Create("WorldController");
        worldsObject->AddComponent<ColorPickerScript>();
        s.worlds = worldsObject->AddComponent<WorldController>();
        // The id is set before the parcels are counted, because the count comes from the template
        // that the description finds by it. The list keeps the order of the travel list.
        for (const auto& id : worlds) {
            WorldDescription d;
            d.ID = id;
            d.LockedParcels = LockedParcels(d);
            s.worlds->WorldDescs.push_back(d);
        }
    }

    if (shippedController) {
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate("GameController");
        s.game = go ? go->GetComponent<GameController>() : nullptr;
    } else {
        // Set as the shipped controller sets them.
        s.game = Make<GameController>("GameController");
        s.game->SrpiteDropPrefab = engine::TemplateRef{"Drops/SpriteDrop"};
        s.game->Use3DDrops = true;
        s.game->HCDrop = engine::TemplateRef{"Drops/Diamond"};
    }
    if (s.game) {
        // Both kinds of controller get the player and map of this scene, which a template cannot
        // know.
        s.game->Player = s.player;
        s.game->Minimap = s.map;
    }
    if (configure) configure(s);
    scenes.EndBatch();
    return s;
}

std::optional<float> DesignEvent(engine::ScopedLogCapture& log, const std::string& name) {
    std::optional<float> value;
    // The space at the end keeps "Coin" from matching an event named "Coins". The line "Design
    // event Coins 12.5" leaves "12.5" to be read as the value.
    const std::string prefix = "Design event " + name + " ";
    // The whole log is read and each match replaces the one before, so the last report wins; with
    // no match the result stays empty.
    for (const auto& e : log.Sink().Entries())
        if (e.line.rfind(prefix, 0) == 0) value = std::stof(e.line.substr(prefix.size()));
    return value;
}

std::vector<std::string> DesignEvents(engine::ScopedLogCapture& log) {
    std::vector<std::string> names;
    const std::string prefix = "Design event ";
    for (const auto& e : log.Sink().Entries())
        if (e.line.rfind(prefix, 0) == 0) {
            const std::string rest = e.line.substr(prefix.size());
            // Cutting at the last space drops the value and keeps spaces within the name: "Level
            // Up 3" gives "Level Up". An event reported twice is listed twice.
            names.push_back(rest.substr(0, rest.rfind(' ')));
        }
    return names;
}

void FarmTest::SetUp() {
    // The base comes first: it resets the engine and opens the temp folder, and the game's set-up
    // below builds on that.
    EngineTest::SetUp();
    engine::Resources::SetRoot(PF_DATA_DIR);
    engine::Console::Clear();
    engine::Audio::InstallNull();
    // The phone and the publisher's SDK, answering nothing unless told.
    engine::MessageRouter::Install();
    engine::AndroidSimulation::Install();
    SimulatedVornSdk::Install("stub");
    engine::RegisterAudioTypes();
    RegisterGameTypes();
    // Caches, shared objects, flags and listeners are static and outlive a test in the same
    // process. They are cleared here so that a test does not depend on which one ran before it.
    engine::SceneFile::ClearTemplateCache();
    ParcelPriceController::ResetCache();
    FieldCell::ResetShared();
    WorldController::WorldIsInitialized = false;
    WorldController::OnWorldLoaded.Clear();
    WorldController::OnWorldLoadedBefore.Clear();
    // Moved objects reach the physics without waiting for its next step, so queries see them where
    // they are now. TearDown switches this off again.
    engine::Physics::AutoSyncTransforms = true;
    // A fixed seed gives the test the same random sequence on every run.
    engine::Random::InitState(11);
}

void FarmTest::TearDown() {
    // The scene goes first, while audio and the simulated SDK are still installed for objects that
    // use them as they are destroyed.
    EngineTest::TearDown();
    engine::Physics::AutoSyncTransforms = false;
    WorldController::WorldIsInitialized = false;
    ParcelPriceController::ResetCache();
    SimulatedVornSdk::Uninstall();
    VornAdsManager::ResetState();  // its readiness cache would answer for the next test's SDK
    engine::Audio::Reset();
    engine::Console::Clear();
}

// Makes the save on the first call and returns the same one until WriteSeed hands it over. Don't
// keep the reference past Start: a later call begins a new, blank save.
FarmSave& FarmTest::Seed() {
    if (!_seed) {
        _seed = std::make_shared<FarmSave>();
        _seed->NeverCompensated = false;
    }
    return *_seed;
}

void FarmTest::WriteSeed() {
    // Without a seed the file on disk is left alone, so a Start after EndScene goes on from what
    // the game saved itself.
    if (!_seed) return;
    // A real save always holds the first world's record; one without it reads as damaged.
    if (_seed->WorldSaves.empty()) _seed->WorldSaves.push_back(std::make_shared<WorldSave>());
    GenericGameSave<FarmSave> root;
    root.GameSave = _seed;
    EXPECT_TRUE(JSONUtils::SaveJson(root, "save.json"));
    // Dropped once written, or the next Start would put the old seed over the game's own progress.
    _seed.reset();
}

FarmScene& FarmTest::Start(const std::vector<std::string>& travel, const std::function<void(FarmScene&)>& configure) {
    // The save has to be on disk before the scene is built, since its objects wake at the end of
    // the build and the first frame starts the game.
    WriteSeed();
    scene = BuildFarmScene(travel, configure, shippedController);
    game = scene.game;
    worlds = scene.worlds;
    Step();
    return scene;
}

FarmScene& FarmTest::StartTiny(const TinyMap& map, const std::string& id, const std::function<void(FarmScene&)>& configure) {
    // The world is stored before Start, because building the scene already reads its template to
    // count the locked parcels.
    PutWorld(id, TinyWorld(map, id));
    return Start({id}, configure);
}

void FarmTest::EndScene(bool forgetSave) {
    engine::SceneManager::Instance().Reset();
    if (forgetSave) {
        // The error code overload lets a file that was never written pass without an exception.
        // The backup goes too, so no copy of the old save is left to load.
        std::error_code ec;
        for (const char* name : {"save.json", "save.json.bak"}) std::filesystem::remove(TempDir() / name, ec);
    }
    WorldController::WorldIsInitialized = false;
    // The reset has destroyed the objects, so every pointer to them is cleared and the lookups
    // give null until the next Start.
    scene = {};
    game = nullptr;
    worlds = nullptr;
}

void FarmTest::HireInRecord(Barn& barn, int slot) {
    // A barn without a record gets the one in the loaded world's save, made if missing, so the
    // hire is part of what the game saves. With no world record it gets one of its own that
    // belongs to no save.
    if (!barn.Save) {
        auto world = WorldRecord();
        barn.Save = world ? world->GetBarnSave(barn.Name(), true) : std::make_shared<BarnSave>(barn.Name());
    }
    // Index 0 is the first upgrade step and marks the worker as hired. The slot must be a valid
    // index into the barn's list.
    barn.Save->WorkersUpgradesIndexes[static_cast<size_t>(slot)] = 0;
}

std::shared_ptr<FarmSave> FarmTest::Save() const { return GameController::GameSave(); }

std::shared_ptr<WorldSave> FarmTest::WorldRecord() const {
    auto save = Save();
    // Null as long as the game has no save; otherwise the save decides which world is current.
    return save ? save->CurrentWorld() : nullptr;
}

std::shared_ptr<GenericGameSave<FarmSave>> FarmTest::ReadSaveFile() const {
    return JSONUtils::LoadJson<GenericGameSave<FarmSave>>("save.json");
}

Parcel* FarmTest::ParcelAt(int x, int y) const { return worlds ? worlds->GetParcelAtIndex(x, y) : nullptr; }

Field* FarmTest::FieldAt(int x, int y) const {
    // A parcel that is missing, or has no field, gives null.
    Parcel* p = ParcelAt(x, y);
    return p ? p->Field.Get() : nullptr;
}

WorldSection* FarmTest::Section(const std::string& name) const {
    if (!worlds) return nullptr;
    for (const auto& s : worlds->Sections)
        if (s && s->Name() == name) return s.Get();
    return nullptr;
}

std::shared_ptr<CropData> FarmTest::Crop(const std::string& name) {
    return engine::Resources::Load<CropData>(CropData::ResourcePath(name));
}

void FarmTest::AddCameraOver(const engine::Vector3& centre, float height) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->SetTag("MainCamera");
    // Over the point (3, 0, 5) with height 40 the camera stands at (3, 40, 5), and the quarter
    // turn about x points it straight down. Tag and pose are set before the camera component is
    // added.
    go->transform()->SetPosition(centre + engine::Vector3(0, height, 0));
    go->transform()->SetEulerAngles(engine::Vector3(90, 0, 0));
    go->AddComponent<engine::Camera>();
}

}  // namespace pf::test
