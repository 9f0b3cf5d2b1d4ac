// The map in the farm scene over a small world of two sections with a dock each: opening and
// closing, the boat travel between two unlocked docks, and the docks that open the map.
#include <gtest/gtest.h>

#include <string>

#include "actors/Boat.h"
#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/actors/ActorTest.h"
#include "tests/support/farm/FarmTest.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapSection.h"
#include "ui/PopupRain.h"
#include "ui/UIController.h"
#include "world/Dock.h"
#include "world/Parcel.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::Vector3;

namespace pf::test {
namespace {

class MapTest : public FarmTest {
protected:
    // West: a dock, the start land; two sections east, beyond a locked parcel: land and a dock
    // (locked unless `eastDock`). The east section sleeps while the farmer is at the start.
    void StartDocks(bool eastDock) {
        TinyMap map;
        map.rows = {std::string("DSS.SS") + (eastDock ? "D" : "d")};
        map.left = -1;
        map.top = -3;
        map.sections = {{"West_1", -1}, {"Mid_2", 1}, {"East_3", 3}};
        map.mapCells = true;
        StartTiny(map);
        Step(2);
        ASSERT_TRUE(scene.map);
        map_ = scene.map;
    }
    MiniMapSection* MapSection(size_t i) const { return map_->Sections[i].Get(); }
    bool TravelShown(size_t i) const {
        engine::GameObject* b = MapSection(i)->TravelButton.Get();
        return b && b->activeSelf();
    }

    MiniMapController* map_ = nullptr;
};

TEST_F(MapTest, OpeningTwiceReportsOnceAndTheRainKeepsTheMapShut) {
    StartDocks(true);
    engine::ScopedLogCapture log;
    map_->SetVisible(true, "Button");
    map_->SetVisible(true, "Button");
    EXPECT_TRUE(map_->IsActive());
    EXPECT_FALSE(scene.ui->GameScreen->activeSelf());
    EXPECT_TRUE(map_->HUD->activeInHierarchy());
    const auto events = DesignEvents(log);
    EXPECT_EQ(std::count(events.begin(), events.end(), "Minimap:Open:Button"), 1);
    map_->SetVisible(false, "");
    map_->SetVisible(false, "");
    EXPECT_FALSE(map_->IsActive());
    EXPECT_TRUE(scene.ui->GameScreen->activeSelf());

    // Later worlds carry their index in the prefix.
    worlds->CurrentWorldIndex = 2;
    EXPECT_EQ(MiniMapController::TrackingPrefix(), "Minimap2:");
    worlds->CurrentWorldIndex = 0;

    ASSERT_TRUE(scene.ui->PopupRain);
    scene.ui->PopupRain->Open();
    map_->SetVisible(true, "Button");
    EXPECT_FALSE(map_->IsActive());
}

TEST_F(MapTest, TheBoatTakesTheFarmerFromDockToDockOnceAtATime) {
    StartDocks(true);
    Parcel* east = ParcelAt(5, -3);
    ASSERT_TRUE(east && !east->IsLocked);
    EXPECT_EQ(MapSection(0)->DockParcel(), ParcelAt(-1, -3));
    EXPECT_FALSE(Section("East_3")->IsAwake());
    EXPECT_EQ(MapSection(2)->DockParcel(), east);
    map_->SetVisible(true, "Button");
    EXPECT_TRUE(TravelShown(0));
    EXPECT_TRUE(TravelShown(2));
    for (size_t i : {1, 3, 4, 5}) EXPECT_FALSE(TravelShown(i)) << i;

    engine::ScopedLogCapture log;
    map_->Travel(2);
    EXPECT_TRUE(map_->IsTravelling());
    // A second request while the boat goes is ignored.
    map_->Travel(0);
    RunFor(0.2);
    EXPECT_TRUE(map_->IsActive());
    RunFor(0.4);
    const Vector3 at = scene.player->transform()->Position();
    EXPECT_NEAR(at.x, east->transform()->Position().x - 0.8f, 1e-3);
    EXPECT_NEAR(at.z, east->transform()->Position().z + 3, 1e-3);
    EXPECT_FALSE(map_->IsActive());
    EXPECT_FALSE(map_->IsTravelling());
    EXPECT_TRUE(DesignEvent(log, "Minimap:TravelTo:5_-3"));
    Boat* boat = east->gameObject()->GetComponentInChildren<Boat>(true);
    ASSERT_TRUE(boat && boat->Smoke);
    EXPECT_TRUE(boat->Smoke->IsPlaying());
    RunFor(1);
    EXPECT_FALSE(boat->Smoke->IsPlaying());
}

TEST_F(MapTest, WithOneUnlockedDockNoBoatIsOffered) {
    StartDocks(false);
    map_->SetVisible(true, "Button");
    for (size_t i = 0; i < map_->Sections.size(); ++i) EXPECT_FALSE(TravelShown(i)) << i;
}

TEST_F(MapTest, AnUnlockedDockOpensTheMapOnItsSectionAndALockedOneDoesNot) {
    StartDocks(false);
    Dock* west = ParcelAt(-1, -3)->Dock.Get();
    Dock* east = ParcelAt(5, -3)->Dock.Get();
    ASSERT_TRUE(west && east);
    EXPECT_TRUE(west->Initialized);
    EXPECT_FALSE(east->Initialized);

    scene.player->transform()->SetPosition(ParcelAt(5, -3)->transform()->Position());
    RunFor(0.3);
    EXPECT_FALSE(map_->IsActive());

    scene.player->transform()->SetPosition(ParcelAt(-1, -3)->transform()->Position());
    RunFor(0.3);
    ASSERT_TRUE(map_->IsActive());
    EXPECT_FLOAT_EQ(map_->MiniMapCam->transform()->Position().x, map_->GetSectionX(ParcelAt(-1, -3)->transform()->Position().x));
    EXPECT_FALSE(map_->FocusOnSection);
    scene.player->transform()->SetPosition(ParcelAt(0, -3)->transform()->Position());
    RunFor(0.3);
    EXPECT_FALSE(map_->IsActive());
}

class MapDragTest : public ActorTest {};

TEST_F(MapDragTest, DraggingMovesTheMapSidewaysWithinItsBoundsOnly) {
    StartOnLand();
    MiniMapController* map = scene.map;
    ASSERT_TRUE(map && map->MiniMapCam);
    engine::Transform* cam = map->MiniMapCam->transform();
    map->SetVisible(true, "Button");
    Step(2);
    const float before = cam->Position().x;
    const Vector3 farmerAt = Where();
    auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
        touches->TouchDown(NextFrame(), 0, from);
        Step();
        for (int i = 1; i <= 10; ++i) {
            touches->TouchMove(NextFrame(), 0, from + (to - from) * (static_cast<float>(i) / 10));
            Step();
        }
        touches->TouchUp(NextFrame(), 0, to);
        Step(2);
    };
    // Dragged to the left, the map moves on to the east.
    drag({400, 480}, {200, 480});
    const float moved = cam->Position().x;
    EXPECT_GT(moved, before + 1);
    EXPECT_FLOAT_EQ(cam->Position().y, 24);
    EXPECT_FLOAT_EQ(cam->Position().z, -21);
    // However far it is dragged, it stops at its bounds.
    for (int i = 0; i < 6; ++i) drag({520, 300}, {20, 700});
    EXPECT_FLOAT_EQ(cam->Position().x, map->Bounds.y);
    for (int i = 0; i < 12; ++i) drag({20, 480}, {520, 480});
    EXPECT_FLOAT_EQ(cam->Position().x, map->Bounds.x);
    EXPECT_FLOAT_EQ(cam->Position().z, -21);
    // The presses on the map never reached the farmer's stick.
    EXPECT_EQ(Where(), farmerAt);
    // A press that begins on the map's interface (its close button, left without a click) does
    // not drag, nor move the farmer.
    engine::Canvas::ForceUpdateCanvases();
    engine::Vector3 c[4];
    engine::RectTransform::Of(map->HUD->transform()->Find("CloseButton")->gameObject())->GetWorldCorners(c);
    const engine::Vector2 close{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    drag(close, close + engine::Vector2(-300, -300));
    EXPECT_TRUE(map->IsActive());
    EXPECT_FLOAT_EQ(cam->Position().x, map->Bounds.x);
    EXPECT_FALSE(Farmer().IsStickHeld());
    EXPECT_EQ(Where(), farmerAt);
}

}  // namespace
}  // namespace pf::test
