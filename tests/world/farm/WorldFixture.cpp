/*
 * Sets up small farm worlds for tests and reads back what happened in them. LoadTiny starts the
 * game on a text map and keeps its world controller; AddBarn then gives a section's barn one
 * worker, one field and an empty stock. AddBarn writes to the game controller unchecked, so a
 * world has to be started first. For sounds, ListenToSounds puts in short test clips, and
 * PlayedSounds and Ticks split the null backend's record between them by the "Tick" clip name.
 */
#include "tests/world/farm/WorldFixture.h"

#include "actors/WorkerController.h"
#include "core/GameController.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "tests/core/sound/TestSounds.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

namespace pf::test {

namespace {
// ListenToSounds makes a clip only for the names listed here, so a test that expects another sound
// has to add its name.
const char* const kWorldSounds[] = {"ParcelUnlock", "BridgeUnlock", "BarnUnlock", "Plop", "Tick",
                                    "CropPlop", "ItemDropPlop", "PlantGrowing", "Money", "Coin"};

// The cast is unchecked: it holds only while the null backend is the one installed.
const engine::NullAudioBackend& Backend() { return static_cast<const engine::NullAudioBackend&>(*engine::Audio::Backend()); }
}  // namespace

void WorldTest::SetUp() { FarmTest::SetUp(); }

WorldController* WorldTest::LoadTiny(const TinyMap& map, const std::string& id) {
    StartTiny(map, id);
    controller = worlds;
    return controller;
}

Barn* WorldTest::AddBarn(WorldSection* section, const std::shared_ptr<CropData>& crop, float fillPerMinute) {
    Barn* barn = section->SectionBarn();
    // This is EXPECT and not ASSERT because gtest's ASSERT macros return without a value; the null
    // return below stops the rest.
    EXPECT_TRUE(barn) << section->Name() << " has no barn in its map";
    if (!barn) return nullptr;
    engine::Transform* parent = section->transform();
    auto* field = engine::GameObject::Create("WorkedField", parent)->AddComponent<Field>();
    field->Crop = crop;
    auto* worker = engine::GameObject::Create("Worker", parent)->AddComponent<WorkerController>();
    worker->Fields = {field};
    barn->Workers = {worker};
    HireInRecord(*barn);
    CropInventory stock;
    stock.Set(crop, 0);
    barn->SetPurseDico(stock);
    // Every worker fills at that rate, and barns hold far more than any test brings.
    game->WorkerFillSpeedMin = game->WorkerFillSpeedMax = fillPerMinute;
    // An equal minimum and maximum leave no spread between barns.
    game->BarnMinCapacity = game->BarnMaxCapacity = 100000;
    return barn;
}

int WorldTest::Inventory(const std::string& crop) const { return game ? game->Inventory.Count(Crop(crop)) : 0; }

void WorldTest::ListenToSounds() {
    std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>> sounds;
    for (const char* name : kWorldSounds) sounds.push_back({name, TestClip(name, 0.05f, 0.5f)});
    MakeFarmSounds(sounds);
}

std::vector<std::string> WorldTest::PlayedSounds() const {
    std::vector<std::string> names;
    for (const auto& p : Backend().PlayedSounds())
        if (p.clip != "Tick") names.push_back(p.clip);
    return names;
}

std::vector<float> WorldTest::Ticks() const {
    std::vector<float> pitches;
    for (const auto& p : Backend().PlayedSounds())
        if (p.clip == "Tick") pitches.push_back(p.pitch);
    return pitches;
}

}  // namespace pf::test
