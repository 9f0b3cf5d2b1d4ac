#pragma once
// A farm world in the farm scene: small worlds drawn as text maps, started with the game
// around them (money, inventory, save, interface, the player), with helpers to give a section a
// barn of workers and to listen to the farm's sounds.
#include <memory>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/log/Log.h"
#include "tests/support/farm/FarmTest.h"

class Barn;

namespace pf::test {

class WorldTest : public FarmTest {
protected:
    void SetUp() override;

    // Puts the map as world `id` and starts the game with it alone.
    WorldController* LoadTiny(const TinyMap& map, const std::string& id = "Tiny");
    // The section's barn (from its map) gets one worker working `crop` at `fillPerMinute` and a
    // stock of it at 0.
    Barn* AddBarn(WorldSection* section, const std::shared_ptr<CropData>& crop, float fillPerMinute);
    // The game controller's inventory count of the crop.
    int Inventory(const std::string& crop) const;
    // A farm sound manager that plays every sound the world asks for; PlayedSounds lists them.
    void ListenToSounds();
    std::vector<std::string> PlayedSounds() const;
    // The pitches the paying tick was played at.
    std::vector<float> Ticks() const;

    engine::ScopedLogCapture log;
    WorldController* controller = nullptr;
};

}  // namespace pf::test
