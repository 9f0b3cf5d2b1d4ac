#pragma once
// A player written down as rules, for measuring how a world plays: it sees the farm as a person
// sees it (fields and their states, parcels and their prices, merchants, barns, the buttons on
// the screen) and gives the game only what a person gives it: the stick dragged from the
// screen's middle, presses where the buttons are, the back key. Headless, on the virtual clock,
// as fast as the machine allows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ScriptedInputSource;
}  // namespace engine
class Barn;
class Field;
class Merchand;
class Parcel;

namespace pf::test {

class ScriptedPlayer {
public:
    struct Milestone {
        int world = 0;
        std::string name;  // first-harvest, first-sale, first-parcel, first-worker, section-N, bridge, arrival
        double minutes = 0;  // game time since the world was entered
    };

    // Reads the input from `input` (installed as the engine's source by the caller). With
    // `videos` the player takes every video the game offers it.
    ScriptedPlayer(std::shared_ptr<engine::ScriptedInputSource> input, bool videos);

    // Plays the world it stands in until it has flown on, or `seconds` of game time have passed.
    // Answers whether it arrived in the next world.
    bool PlayWorld(double seconds);

    const std::vector<Milestone>& Milestones() const { return _milestones; }
    // Called as each milestone is reached.
    std::function<void(const Milestone&)> OnMilestone;
    // Called every `PictureEvery` seconds of game time (for screenshots), when set.
    std::function<void()> OnPicture;
    double PictureEvery = 30;

private:
    void Frame();
    void Wait(double seconds);
    void Observe();
    void Mark(const std::string& name);

    // One choice of what to do next; false when nothing could be done.
    bool Act();
    bool PlayMiniGame();
    bool ClosePopups();
    bool Travel();
    bool WorkField(Field& field);
    bool Sell();
    bool BuyParcel();
    bool VisitBarn();
    bool HireAtOpenPopup();

    // Walking: parcel to parcel over open land, then to the point.
    bool GoTo(Parcel& target, const engine::Vector3& point, float near = 0.3f);
    bool WalkStraight(const engine::Vector3& point, float near, double seconds);
    std::vector<Parcel*> Route(Parcel& from, Parcel& to);
    Parcel* StandingOn();
    void StickDown();
    void StickAim(const engine::Vector2& direction);
    void StickUp();

    std::shared_ptr<engine::ScriptedInputSource> _input;
    bool _videos = false;
    bool _stickDown = false;
    int _world = 0;
    double _enteredAt = 0;
    double _lastPicture = -1e9;
    std::vector<Milestone> _milestones;
    std::vector<std::string> _reached;
    size_t _unlockedAtStart = 0;
    int _inventoryBefore = 0;
};

}  // namespace pf::test
