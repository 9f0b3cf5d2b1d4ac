// The vehicle catalogue in the farm scene: the choice and the player's progress survive a
// restart while what a vehicle is stays the designers'; a damaged stored catalogue is set aside;
// the ridden vehicle's model, wheels and speed follow the choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/PlayerController.h"
#include "actors/PlayerVehicleController.h"
#include "actors/VehicleManager.h"
#include "core/GameController.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "tests/support/farm/FarmTest.h"

namespace pf::test {
namespace {

// A speed of 0 leaves the bonus flag off: Vehicle(2, 6, 0) has none, Vehicle(1, 4, 2.5f) has one
// of 2.5. Progress is not set here; a test that needs some writes currentRVNum itself.
SkinItem Vehicle(int id, int needed, float speed) {
    SkinItem item;
    item.skinId = id;
    item.neededRVNum = needed;
    item.isAddMoveSpeed = speed > 0;
    item.moveSpeedValue = speed;
    return item;
}

class VehicleTest : public FarmTest {
protected:
    // Vehicle 1 is fast, vehicle 2 has no speed bonus.
    std::vector<SkinItem> catalogue{Vehicle(0, 3, 2), Vehicle(1, 4, 2.5f), Vehicle(2, 6, 0)};

    // The manager gets a copy of the catalogue before the two steps below run, so what it does to
    // its items leaves the member alone, and a test that edits the member first starts with other
    // designers' numbers.
    VehicleManager* StartWithVehicles() {
        TinyMap map;
        map.rows = {"SSS"};
        map.left = -1;
        map.top = -3;
        VehicleManager* manager = nullptr;
        StartTiny(map, "Tiny", [&](FarmScene&) {
            manager = engine::GameObject::Create("VehicleManager")->AddComponent<VehicleManager>();
            manager->vehicleItems = catalogue;
        });
        Step(2);
        return manager;
    }

    // Prefs as a new process reads them: from the file.
    void Restart() {
        EndScene();
        // The path is read while the store is still open, and the scene has ended by then, so
        // nothing in it runs against closed prefs.
        const std::string path = engine::Prefs::Path();
        engine::Prefs::Close();
        engine::Prefs::Open(path);
    }
};

TEST_F(VehicleTest, TheRiddenVehicleAndTheProgressOnEachSurviveARestart) {
    VehicleManager* manager = StartWithVehicles();
    ASSERT_TRUE(manager);
    ASSERT_TRUE(VehicleManager::IsInitialized);
    EXPECT_EQ(manager->CurVehicleId(), -1);
    // The count goes in before the unlock, because unlocking is what stores the catalogue; a
    // choice alone leaves HadVehicleData false, as the test of the announcements checks.
    manager->vehicleItems[1].currentRVNum = 2;
    manager->UnlockVehicle(1);
    manager->SetCurVehicleId(2);

    Restart();
    // The designers changed vehicle 1's count meanwhile: the new count holds.
    catalogue[1].neededRVNum = 5;
    manager = StartWithVehicles();
    ASSERT_TRUE(manager && VehicleManager::IsInitialized);
    EXPECT_EQ(manager->CurVehicleId(), 2);
    ASSERT_EQ(manager->vehicleItems.size(), 3u);
    // The two numbers come from different places: 2 from the store, and below it 5 from the edited
    // catalogue in place of the earlier 4.
    EXPECT_EQ(manager->vehicleItems[1].currentRVNum, 2);
    EXPECT_EQ(manager->vehicleItems[1].neededRVNum, 5);
    // Only ids and numbers are stored.
    const std::string stored = engine::Prefs::GetString("MyVehicleIds");
    EXPECT_NE(stored.find("\"vehicleItems\""), std::string::npos);
    EXPECT_EQ(stored.find("icon"), std::string::npos);
}

TEST_F(VehicleTest, AnUnreadableStoredCatalogueFallsBackToTheDesignersOne) {
    // The texts fail at different depths: not JSON at all, a list at the top, a number where the
    // list belongs, then a wrong type for an id, for a count beside a good id, and for a whole
    // entry.
    const std::vector<std::string> damaged = {
        "{not json", "[1, 2]", "{\"vehicleItems\": 5}", "{\"vehicleItems\": [{\"skinId\": \"one\"}]}",
        "{\"vehicleItems\": [{\"skinId\": 1, \"currentRVNum\": [3]}]}", "{\"vehicleItems\": [7]}"};
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        engine::Prefs::SetInt("HadVehicleData", 1);
        engine::Prefs::SetString("MyVehicleIds", text);
        // Made before the scene starts, to catch what is logged while loading, and anew for each
        // text, so one text's message cannot pass for another's.
        engine::ScopedLogCapture log;
        VehicleManager* manager = StartWithVehicles();
        ASSERT_TRUE(manager && VehicleManager::IsInitialized);
        ASSERT_EQ(manager->vehicleItems.size(), catalogue.size());
        for (size_t i = 0; i < catalogue.size(); ++i) {
            EXPECT_EQ(manager->vehicleItems[i].skinId, catalogue[i].skinId);
            EXPECT_EQ(manager->vehicleItems[i].currentRVNum, 0);
            EXPECT_EQ(manager->vehicleItems[i].neededRVNum, catalogue[i].neededRVNum);
        }
        EXPECT_TRUE(log.Sink().Contains("The stored vehicle catalogue is unreadable"));
        EndScene();
    }
}

TEST_F(VehicleTest, AChoiceIsAnnouncedOnceAndTheVipBikeComesWithTheVipProduct) {
    VehicleManager* manager = StartWithVehicles();
    ASSERT_TRUE(manager);
    int changes = 0;
    // The event is static and the callback holds a reference to a local, hence the Clear at the
    // end. Between the two only EXPECT is used: a failed ASSERT would return early and leave the
    // callback behind.
    VehicleManager::OnVehicleChanged.Subscribe(nullptr, [&changes] { ++changes; });
    manager->SetCurVehicleId(1);
    manager->SetCurVehicleId(1);
    EXPECT_EQ(changes, 1);

    // Off the catalogue: nothing is stored.
    manager->UnlockVehicle(7);
    EXPECT_FALSE(manager->HadVehicleData());
    manager->UnlockVehicle(0);
    EXPECT_TRUE(Save()->VIPSubscription);
    EXPECT_EQ(manager->CurVehicleId(), 0);
    EXPECT_TRUE(manager->HadVehicleData());
    // Another vehicle's unlock leaves the choice to the shop.
    manager->UnlockVehicle(2);
    EXPECT_EQ(manager->CurVehicleId(), 0);
    VehicleManager::OnVehicleChanged.Clear();
}

TEST_F(VehicleTest, TheRiddenVehicleGivesItsModelWheelsAndSpeed) {
    PlayerVehicleController* riding = nullptr;
    std::vector<engine::GameObject*> models;
    std::vector<engine::Transform*> wheelsOf;
    TinyMap map;
    map.rows = {"SSS"};
    map.left = -1;
    map.top = -3;
    VehicleManager* manager = nullptr;
    StartTiny(map, "Tiny", [&](FarmScene& s) {
        manager = engine::GameObject::Create("VehicleManager")->AddComponent<VehicleManager>();
        manager->vehicleItems = catalogue;
        riding = s.player->gameObject()->AddComponent<PlayerVehicleController>();
        // Six models against five wheel sets, so id 5 has a model to show but no wheels to hand
        // over.
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* model = engine::GameObject::Create("Vehicle" + std::to_string(i));
            models.push_back(model);
            riding->vehicles.emplace_back(model);
        }
        // The loop goes over pointers so that the controller's own sets are filled; wheelsOf keeps
        // their order, which makes wheelsOf[2] the wheel of wheels_2.
        for (auto* set : {&riding->wheels_0, &riding->wheels_1, &riding->wheels_2, &riding->wheels_3, &riding->wheels_4}) {
            engine::Transform* wheel = engine::GameObject::Create("Wheel")->transform();
            wheelsOf.push_back(wheel);
            set->emplace_back(wheel);
        }
    });
    Step(3);
    PlayerController* player = scene.player;
    ASSERT_TRUE(riding && player && manager);
    // No catalogue entry has a speed of 1.5, so an untouched multiplier can be told from a written
    // one.
    player->BikeSpeedMultiplier = 1.5f;
    player->BikeWheels.clear();

    struct Case {
        int id;
        int wheelSet;     // -1: the wheels stay as they were
        float speed;      // the multiplier after
    };
    // No vehicle touches nothing; vehicle 2 has no bonus and keeps vehicle 1's; vehicle 5 has
    // no wheel set.
    for (const Case& c : {Case{-1, -1, 1.5f}, Case{1, 1, 2.5f}, Case{2, 2, 2.5f}, Case{5, 2, 2.5f}}) {
        // The cases share one scene and build on each other, so their order matters: id 5 expects
        // wheel set 2 and speed 2.5 only because ids 1 and 2 came before it.
        SCOPED_TRACE(c.id);
        manager->SetCurVehicleId(c.id);
        // With id -1 no index matches, so all six models must be hidden.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(models[static_cast<size_t>(i)]->activeSelf(), i == c.id) << i;
        if (c.wheelSet < 0) EXPECT_TRUE(player->BikeWheels.empty());
        else {
            ASSERT_EQ(player->BikeWheels.size(), 1u);
            EXPECT_EQ(player->BikeWheels[0].Get(), wheelsOf[static_cast<size_t>(c.wheelSet)]);
        }
        EXPECT_FLOAT_EQ(player->BikeSpeedMultiplier, c.speed);
    }
}

}  // namespace
}  // namespace pf::test
