// The farmer walking under a held drag: its speeds on foot, at work and on the bike, the dead
// zone, the edges of open land, walls it slides along and the walk animation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/actors/ActorTest.h"
#include "world/Field.h"
#include "world/World.h"
#include "world/WorldController.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

class WalkingTest : public ActorTest {
protected:
    // A wall of the given centre and size on the layer that stops walkers.
    static void Wall(const Vector3& centre, const Vector3& size) {
        auto* box = engine::GameObject::Create("Wall")->AddComponent<engine::BoxCollider>();
        box->transform()->SetPosition(centre);
        box->Size = size;
    }
};

TEST_F(WalkingTest, AHeldDragMovesTheFarmerAtTheSpeedOfWhatItDoes) {
    struct Case {
        const char* what;
        Vector2 stick;
        std::function<void()> setup;
        Vector3 step;  // per physics step
        float walk;    // the animator's "Speed"
    } cases[] = {
        {"running", {1, 0}, {}, {15.0f / 60, 0, 0}, 6},
        {"a slight deflection runs as fast", {0.02f, 0}, {}, {15.0f / 60, 0, 0}, 6},
        {"up the screen is away from the camera", {0, 0.6f}, {}, {0, 0, 15.0f / 60}, 6},
        {"inside the dead zone", {0.01f, 0}, {}, {0, 0, 0}, 0},
        {"on the bike", {1, 0}, [this] { Farmer().SetBikeState(true); }, {30.0f / 60, 0, 0}, 6},
        {"working a field", {1, 0},
         [this] {
             Put({7.5f, 0, -15});
             Step(3);                 // the field's tool is offered on the tool bar
             Farmer().TakeTool(0);    // and taken, as its button does
         },
         {6.0f / 60, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TinyMap map;
        // A field to the right of the start for the case at work, plain land for the others
        // (entering a field takes its tool, which gets the farmer off the bike).
        map.rows = {std::string(c.walk == 2 ? "SCSS" : "SSSS")};
        map.top = -3;
        StartTiny(map);
        Put({3, 0, -15});
        if (c.setup) c.setup();
        Press(c.stick);
        const Vector3 from = Where();
        Step(8);
        const Vector3 moved = Where() - from;
        EXPECT_NEAR(moved.x, c.step.x * 8, 1e-3f);
        EXPECT_NEAR(moved.z, c.step.z * 8, 1e-3f);
        EXPECT_NEAR(Farmer().Animator->GetFloat("Speed"), c.walk, 1e-4f);
        Release();
        EndScene(true);
    }
}

TEST_F(WalkingTest, LettingGoStopsTheFarmerAndTheWalkWindsDown) {
    StartOnLand();
    Press({1, 0});
    Step(5);
    touches->TouchUp(NextFrame(), 0, Centre());
    Step(2);  // the release is read, then one more step with nothing held
    const Vector3 stopped = Where();
    EXPECT_FALSE(Farmer().IsMoving());
    Step(10);
    EXPECT_EQ(Where(), stopped);
    // "Speed" falls by 10 a second from 6, then rests at 0.
    EXPECT_NEAR(Farmer().Animator->GetFloat("Speed"), 6 - 10.0f * 11 / 60, 1e-3f);
    Step(40);
    EXPECT_EQ(Farmer().Animator->GetFloat("Speed"), 0);
    // Movement switched off with the stick held: the step under way ends it, the stick is let go.
    Press({1, 0});
    Farmer().CanMove(false);
    Step();
    const Vector3 held = Where();
    Step(5);
    EXPECT_EQ(Where(), held);
    EXPECT_EQ(Farmer().JoystickOutput(), Vector2::Zero());
}

TEST_F(WalkingTest, TheFarmerStopsAtTheEdgeOfOpenLand) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int left;
        Vector2 stick;
        Vector3 end;
    } cases[] = {
        // The start parcel is (0, -3), centred on (3, -15), with margins of 2.5.
        {"a locked parcel above", {".", "S"}, 0, {0, 1}, {3, 0, -12.5f}},
        {"no parcel to the right", {"S"}, 0, {1, 0}, {5.5f, 0, -15}},
        {"a locked parcel below", {"S", "."}, 0, {0, -1}, {3, 0, -17.5f}},
        {"no parcel to the left", {"S"}, 0, {-1, 0}, {0.5f, 0, -15}},
        {"open land on the right: on to the next edge", {"SS"}, 0, {1, 0}, {11.5f, 0, -15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TinyMap map;
        map.rows = c.rows;
        map.left = c.left;
        map.top = c.rows.size() == 2 && c.rows[0] == "." ? -2 : -3;
        StartTiny(map);
        Drag(c.stick, 90);
        EXPECT_NEAR(Where().x, c.end.x, 1e-3f);
        EXPECT_NEAR(Where().z, c.end.z, 1e-3f);
        EndScene(true);
    }
}

TEST_F(WalkingTest, TheFarmerStaysOnABridgesDeckAndIsNeverSentBackFromIt) {
    // An open bridge north of the start, over the water on both sides; its deck is 4 wide.
    TinyMap map;
    map.rows = {" B ", "SSS"};
    map.left = -1;
    map.top = -2;
    StartTiny(map);
    ASSERT_TRUE(WalkTo(Farmer(), {3, 0, -9}));
    const Vector3 start = worlds->CurrentWorld()->PlayerStartPos;
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "to the right" : "to the left");
        Drag({side, 0}, 60);
        EXPECT_LT(std::abs(Where().x - 3), 2 - 0.3f) << "off the deck";
        EXPECT_GT(std::abs(Where().x - 3), 1);
        // Standing there through several ground checks.
        const Vector3 stood = Where();
        RunFor(10);
        EXPECT_NEAR(Where().x, stood.x, 1e-3f);
        EXPECT_NEAR(Where().z, stood.z, 1e-3f);
        EXPECT_GT((Where() - start).Magnitude(), 3);
    }
}

TEST_F(WalkingTest, AWallTakenSidewaysIsSlidAlongAndAWallAheadStopsTheFarmer) {
    StartOnLand();
    Wall({3, 1, -13}, {18, 2, 0.2f});
    // Up and to the right into the wall: the part of each step along it is kept.
    Drag({0.7f, 0.7f}, 30);
    EXPECT_LT(Where().z, -13.1f - 0.3f);
    EXPECT_GT(Where().z, -13.1f - 0.31f - 0.25f);
    // Along the wall at the step's own pace across (15 / 60 x 0.707 a step).
    EXPECT_GT(Where().x, 3 + 0.17f * 25);
    // Straight at it, nothing of the step is left.
    const Vector3 against = Where();
    Drag({0, 1}, 20);
    EXPECT_NEAR(Where().x, against.x, 1e-3f);
    EXPECT_NEAR(Where().z, against.z, 0.01f);

    // A farmer already inside a wall's reach goes nowhere into it, not even part of the way.
    Wall({-3, 1, -15.15f}, {0.2f, 2, 4});
    Put({-3, 0, -15});
    Drag({1, 0}, 20);
    EXPECT_NEAR(Where().x, -3, 1e-3f);
}

TEST_F(WalkingTest, TheVisualTurnsTowardTheWayAtMostAFullTurnASecond) {
    StartOnLand();
    Put({3, 0, -15}, 0);
    Press({1, 0});  // toward +x: 90 degrees from where the visual looks
    Step(6);
    const float yaw = Farmer().VisualRoot->EulerAngles().y;
    // 6 degrees of turning a physics step at most, from the first step with the stick read.
    EXPECT_NEAR(yaw, 6.0f * 6, 1e-2f);
    // The farmer's own frame never turns.
    EXPECT_EQ(Farmer().transform()->Rotation(), engine::Quaternion::Identity());
    Step(20);
    EXPECT_NEAR(Farmer().VisualRoot->EulerAngles().y, 90, 1e-2f);
}

}  // namespace
}  // namespace pf::test
