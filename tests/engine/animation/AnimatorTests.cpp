/*
 * Moves animators by hand with Advance, so checks fall at chosen times, and reads back the current
 * state, its normalized time, the events sent or the pose of a child transform. Controllers are
 * JSON texts beside the tests, two of them shared. One test runs the frame loop instead, to see
 * which clock each update mode follows. Steps within a test build on the state left by the step
 * before, so they cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/loop/Time.h"
#include "engine/res/Resources.h"
#include "tests/engine/animation/AnimationTest.h"

using namespace engine;

namespace pf::test {
namespace {

// A condition without a mode asks for its parameter to be set. Tractor has no way out of its own,
// so only the any-state trigger leaves it, and Caught leaves by exit time alone. No state has a
// clip, and such a state takes one second for a pass.
constexpr const char* kFarmer = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "Riding", "type": "bool"},
                 {"name": "diving_type", "type": "int"}, {"name": "Catch", "type": "trigger"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "transitions": [
      {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]},
      {"to": "Bike", "conditions": [{"parameter": "Riding"}]}]},
    {"name": "Run", "loop": true, "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.1}]}]},
    {"name": "Bike", "transitions": [
      {"to": "Tractor", "conditions": [{"parameter": "diving_type", "mode": "Equals", "threshold": 2}]},
      {"to": "Idle", "conditions": [{"parameter": "Riding", "mode": "IfNot"}]}]},
    {"name": "Tractor"},
    {"name": "Caught", "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]}],
   "anyStateTransitions": [{"to": "Caught", "conditions": [{"parameter": "Catch"}]}]}]})";

// The candidates that Current tries; a state added to kFarmer must be added here too, or it shows
// as "?".
const std::vector<std::string> kFarmerStates = {"Idle", "Run", "Bike", "Tractor", "Caught"};

TEST_F(AnimationTest, TransitionsFireOnTheirParameters) {
    Animator* a = Animated(kFarmer);
    struct Case {
        const char* what;
        std::function<void(Animator&)> act;
        float advance;
        const char* state;
    };
    // One animator goes through all the cases in order, so each case starts in the state the
    // previous one expects.
    Case cases[] = {
        {"default state", [](Animator&) {}, 0.1f, "Idle"},
        {"float above threshold", [](Animator& x) { x.SetFloat("Speed", 6); }, 0.1f, "Run"},
        {"float below threshold", [](Animator& x) { x.SetFloat("Speed", 0); }, 0.1f, "Idle"},
        {"bool set", [](Animator& x) { x.SetBool("Riding", true); }, 0.1f, "Bike"},
        {"int not equal", [](Animator& x) { x.SetInteger("diving_type", 1); }, 0.1f, "Bike"},
        {"int equal", [](Animator& x) { x.SetInt("diving_type", 2); }, 0.1f, "Tractor"},
        {"trigger from any state",
         [](Animator& x) {
             // Cleared before the trigger, or Idle would go straight on to Bike once Caught is
             // over.
             x.SetBool("Riding", false);
             x.SetTrigger("Catch");
         },
         0.1f, "Caught"},
        {"before the exit time", [](Animator&) {}, 0.5f, "Caught"},
        {"past the exit time", [](Animator&) {}, 0.6f, "Idle"},
        {"the trigger was used up", [](Animator&) {}, 0.1f, "Idle"},
    };
    // Parameters are only set by act; the transition itself is taken during Advance.
    for (const auto& c : cases) {
        c.act(*a);
        a->Advance(c.advance);
        EXPECT_EQ(Current(*a, kFarmerStates), c.state) << c.what;
    }
    // A trigger reset before it is used does nothing.
    a->SetTrigger("Catch");
    a->ResetTrigger("Catch");
    a->Advance(0.1f);
    EXPECT_EQ(Current(*a, kFarmerStates), "Idle");
}

TEST_F(AnimationTest, ExitTimeOfALoopingStateComesRoundEachPass) {
    Animator* a = Animated(R"({
      "parameters": [{"name": "Done", "type": "bool"}],
      "layers": [{"states": [
        {"name": "Swing", "loop": true,
         "transitions": [{"to": "Rest", "hasExitTime": true, "exitTime": 0.5,
                          "conditions": [{"parameter": "Done"}]}]},
        {"name": "Rest"}]}]})");
    const std::vector<std::string> names = {"Swing", "Rest"};
    // Passes the exit point at 0.5 while Done is still false, so nothing happens. An exit time
    // below 1 comes up again in each pass, which makes 1.5 the next chance, and the last Advance
    // reaches 1.6.
    a->Advance(0.7f);
    a->SetBool("Done", true);
    a->Advance(0.5f);  // 1.2: the next exit point, 1.5, is not reached
    EXPECT_EQ(Current(*a, names), "Swing");
    a->Advance(0.4f);
    EXPECT_EQ(Current(*a, names), "Rest");
}

// Has no transitions, so states change only when a test asks. Without a defaultState the first
// state listed in a layer is the one it starts in: A and TopIdle.
constexpr const char* kThree = R"({
  "layers": [{"name": "Base Layer", "states": [{"name": "A"}, {"name": "B", "speed": 2}, {"name": "C"}]},
             {"name": "Work", "weight": 0.25, "states": [{"name": "TopIdle"}, {"name": "Seeding"}]}]})";

TEST_F(AnimationTest, StateQueriesByHash) {
    Animator* a = Animated(kThree);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.A"));
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("A"));
    EXPECT_TRUE(info.IsName("A"));
    EXPECT_TRUE(info.IsName("Base Layer.A"));
    // A dotted name must match the layer as well as the state.
    EXPECT_FALSE(info.IsName("Work.A"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Work.TopIdle"));
    EXPECT_TRUE(a->HasState(1, Animator::StringToHash("Seeding")));
    EXPECT_FALSE(a->HasState(0, Animator::StringToHash("Seeding")));
    // The hash is fixed (FNV-1a), so saved or authored hashes stay valid.
    EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
    EXPECT_EQ(a->LayerCount(), 2);
    EXPECT_EQ(a->GetLayerIndex("Work"), 1);
    EXPECT_EQ(a->GetLayerName(1), "Work");
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.25f);
    a->SetLayerWeight(1, 0.5f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(0), 1.0f);  // the base layer always counts whole
}

TEST_F(AnimationTest, PlayCrossFadeAndSpeed) {
    Animator* a = Animated(kThree);
    const std::vector<std::string> names = {"A", "B", "C"};
    // The third argument is the normalized start time: 0.5 is halfway through the state.
    a->Play("B", 0, 0.5f);
    EXPECT_EQ(Current(*a, names), "B");
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    // 0.1 s at state speed 2 adds 0.2 to the 0.5 start.
    a->Advance(0.1f);  // state speed 2
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-5f);
    a->Play("B");  // already playing: goes on
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f, 1e-5f);
    // Layer -1 leaves the layer to be found from the name. An explicit time restarts the state
    // even though it is already playing, unlike the call above without one.
    a->Play("Base Layer.B", -1, 0);  // restarts
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    a->Speed = 0.5f;
    // Animator speed and state speed multiply: 0.2 s * 0.5 * 2 = 0.2.
    a->Advance(0.2f);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    a->Speed = 1;

    // During the fade the old state stays the current one and the target is the next one; they
    // change over only when the fade is complete.
    a->CrossFade("C", 0.25f);
    EXPECT_TRUE(a->IsInTransition(0));
    EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("C"));
    EXPECT_EQ(Current(*a, names), "B");
    a->CrossFade("C", 0.25f);  // already fading there: no restart
    a->Advance(0.2f);
    EXPECT_TRUE(a->IsInTransition(0));
    a->Advance(0.1f);
    EXPECT_FALSE(a->IsInTransition(0));
    EXPECT_EQ(Current(*a, names), "C");
    // C has been running since the fade began, so it stands at 0.2 + 0.1 = 0.3 and not at the 0.05
    // left after the 0.25 s fade.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
    // Without a transition there is no next state, and the empty info has hash 0.
    EXPECT_EQ(a->GetNextAnimatorStateInfo(0).fullPathHash, 0);
    a->CrossFade("C", 0.25f);  // the state already playing
    EXPECT_FALSE(a->IsInTransition(0));
    // Work layer.
    a->Play("Seeding", 1, 0.75f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Seeding"));
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(1).normalizedTime, 0.75f);
    // Playing a state on the Work layer leaves the base layer where it was.
    EXPECT_EQ(Current(*a, names), "C");
}

TEST_F(AnimationTest, UnknownNamesAreWarnedOnceAndIgnored) {
    ScopedLogCapture log;
    Animator* a = Animated(kThree);
    // kThree declares no parameters, so both calls name an unknown one; the second adds no new
    // warning, and reading it gives 0.
    a->SetFloat("Speed", 3);
    a->SetFloat("Speed", 4);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);
    a->Play("Nowhere");
    EXPECT_TRUE(log.Contains("no state 'Nowhere'"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
    // A layer index out of range gives an empty info instead of failing.
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo(7).fullPathHash, 0);

    auto c = Controller(R"({"parameters": [{"name": "On", "type": "bool"}],
      "layers": [{"states": [{"name": "S", "transitions": [
        {"to": "Missing"}, {"to": "S", "conditions": [{"parameter": "Off"}]}]}]}]})");
    EXPECT_TRUE(log.Contains("unknown state 'Missing'"));
    EXPECT_TRUE(log.Contains("unknown parameter 'Off'"));
    // Both faults are reported while the controller is parsed, yet just one of the two transitions
    // is lost.
    ASSERT_EQ(c->Layers[0].States[0].Transitions.size(), 1u);
}

TEST_F(AnimationTest, LayersBlendTheirClipsByWeight) {
    Animator* a = Animated(R"({
      "clips": {"Lift": {"curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]}]},
                "Turn": {"curves": [{"path": "Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}},
      "layers": [{"name": "Base Layer", "states": [{"name": "Idle"}, {"name": "Turn", "clip": "Turn"}]},
                 {"name": "Work", "weight": 0, "states": [{"name": "TopIdle"}, {"name": "Seeding", "clip": "Lift"}]}]})");
    // The arm is made after the animator: bound on first use.
    Transform* arm = GameObject::Create("Arm", a->transform())->transform();
    // Set before the first Advance, which binds the arm, so that this becomes the rest position
    // the layers blend from.
    arm->SetLocalPosition({1, 0, 0});
    a->Play("Seeding", 1, 0.75f);
    // Advancing by 0 writes the pose without moving time.
    a->Advance(0);
    EXPECT_EQ(arm->LocalPosition(), Vector3(1, 0, 0));  // weight 0: rest
    a->SetLayerWeight(1, 1);
    a->Advance(0);
    EXPECT_EQ(arm->LocalPosition(), Vector3(0, 1.5f, 0));
    a->SetLayerWeight(1, 0.5f);
    a->Advance(0);
    // Halfway between the rest (1, 0, 0) and the clip's (0, 1.5, 0). The blend starts from the
    // remembered rest; starting from the last pose written would have left the arm at (0, 1.5, 0).
    EXPECT_EQ(arm->LocalPosition(), Vector3(0.5f, 0.75f, 0));
    a->SetLayerWeight(1, 1);
    // Time goes from 0.75 to 1.25, beyond the last key at 1.
    a->Advance(0.5f);  // past the end of a clip that does not loop: it holds the end
    EXPECT_EQ(arm->LocalPosition(), Vector3(0, 2, 0));
    // Rotations along the shorter arc.
    a->Play("Turn", 0, 0.5f);
    // Silences the Work layer, so the base layer's turn is seen alone: halfway to 90 degrees is
    // 45.
    a->SetLayerWeight(1, 0);
    a->Advance(0);
    EXPECT_NEAR(arm->LocalRotation().EulerAngles().y, 45.0f, 1e-3f);
    // A cross-fade blends the two states of a layer.
    a->Play("Idle", 0, 0);
    a->Advance(0);
    a->CrossFade("Turn", 1.0f, 0, 1.0f);  // into the end pose (90) over a second
    a->Advance(0.25f);
    // A quarter of the one-second fade has passed. Turn already stands at its end and adds a
    // constant 90, so 0.25 * 90 = 22.5.
    EXPECT_NEAR(arm->LocalRotation().EulerAngles().y, 22.5f, 1e-2f);
}

// Keeps the events it gets.
class EventLog : public Behaviour, public IAnimationEventReceiver {
public:
    std::vector<std::string> Got;
    // The parts are joined by a colon, so an event without a string is kept as its function name
    // and a trailing colon.
    void OnAnimationEvent(const AnimationEvent& e) override { Got.push_back(e.functionName + ":" + e.stringParameter); }
};

TEST_F(AnimationTest, ClipEventsReachTheirHandlers) {
    Animator* a = Animated(R"({
      "clips": {"Seed": {"length": 1, "wrapMode": "Loop", "events": [
                   {"time": 0, "function": "OnSeed", "string": "bag"}, {"time": 0.5, "function": "OnHarvest"}]},
                "Pop": {"length": 1, "events": [{"time": 1, "function": "CallFunction", "string": "ChangeColor"}]}},
      "layers": [{"states": [{"name": "Seeding", "clip": "Seed"}, {"name": "Pop", "clip": "Pop"}]}]})");
    // Calls the function registered under the event's name; EventLog, added below to the same
    // object, takes the events whatever their name.
    auto* handlers = a->gameObject()->AddComponent<AnimationEventHandlers>();
    std::vector<std::string> got;
    handlers->Add("OnSeed", [&](const AnimationEvent& e) { got.push_back("seed " + e.stringParameter); });
    handlers->Add("OnHarvest", [&](const AnimationEvent&) { got.push_back("harvest"); });
    handlers->Add("CallFunction", [&](const AnimationEvent& e) { got.push_back("call " + e.stringParameter); });
    auto* log = a->gameObject()->AddComponent<EventLog>();

    struct Case {
        float advance;
        std::vector<std::string> expected;
    };
    // Each step covers the time from the last position up to, but not including, the new one. An
    // event on the border therefore fires in the following step, and never in both. The positions
    // reached are 0.6, 1.1, 1.5 and 1.6.
    Case cases[] = {
        {0.6f, {"seed bag", "harvest"}},
        {0.5f, {"seed bag"}},  // the second pass starts at 1.0
        {0.4f, {}},            // up to 1.5, not included
        {0.1f, {"harvest"}},
    };
    for (const auto& c : cases) {
        got.clear();
        a->Advance(c.advance);
        EXPECT_EQ(got, c.expected) << c.advance;
    }
    // The cases above send 2 + 1 + 0 + 1 events.
    EXPECT_EQ(log->Got.size(), 4u);  // every receiver on the object hears every event
    // An event at the very end of a clip that plays once fires once, when the end is reached.
    a->Play("Pop", 0, 0);
    got.clear();
    // The event sits at time 1, exactly the clip's length. At 0.9 it is still ahead, at 1.1 the
    // end has been reached, and at 1.3 it must not come again.
    a->Advance(0.9f);
    EXPECT_TRUE(got.empty());
    a->Advance(0.2f);
    a->Advance(0.2f);
    EXPECT_EQ(got, (std::vector<std::string>{"call ChangeColor"}));
    // A disabled receiver hears nothing; with no receiver at all the event is warned about once.
    handlers->SetEnabled(false);
    // Both receivers have to be off, since one that still listened would count as a receiver and
    // prevent the warning.
    log->SetEnabled(false);
    ScopedLogCapture capture;
    a->Play("Seeding", 0, 0);
    // Covers OnSeed at 0 and 1 and OnHarvest at 0.5: three events, but the repeated OnSeed is not
    // reported again. The single entry in got is left over from Pop.
    a->Advance(1.2f);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 2);  // OnSeed and OnHarvest, once each
    EXPECT_TRUE(capture.Contains("'OnSeed' on 'farmer' has no receiver"));
}

// Recorder objects are made from their registered name, so a test cannot hand them a log and they
// find it through this global. Null means nothing is recorded.
std::vector<std::string>* gSmbLog = nullptr;

// Writes each callback as a short text with the state's name, so a test can compare the exact
// order of enter, update and exit.
class Recorder : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Write("enter", s, layer); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override { Write("update", s, layer); }
    void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Write("exit", s, layer); }

private:
    // Names other than A and B come out as "?", and layers above the base one are marked.
    void Write(const char* what, const AnimatorStateInfo& s, int layer) {
        if (gSmbLog) gSmbLog->push_back(std::string(what) + (s.IsName("A") ? " A" : s.IsName("B") ? " B" : " ?") +
                                        (layer ? " (work)" : ""));
    }
};

TEST_F(AnimationTest, StateBehavioursFollowEnterUpdateAndExit) {
    // Registered before the controller is made, as its JSON refers to the class by this name.
    StateMachineBehaviour::Register<Recorder>("Recorder");
    std::vector<std::string> log;
    // Set before the animator exists, because the default state is entered as soon as it gets its
    // controller, and "enter A" is the first thing expected.
    gSmbLog = &log;
    Animator* a = Animated(R"({
      "parameters": [{"name": "Go", "type": "trigger"}],
      "layers": [{"states": [
        {"name": "A", "behaviours": ["Recorder"],
         "transitions": [{"to": "B", "duration": 0.2, "conditions": [{"parameter": "Go"}]}]},
        {"name": "B", "behaviours": ["Recorder"]}]}]})");
    // Hands over what was logged since the last call and empties the log, so each check sees one
    // step alone.
    auto take = [&] {
        auto out = log;
        log.clear();
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(take(), V{"enter A"});
    a->Advance(0.1f);
    EXPECT_EQ(take(), V{"update A"});
    a->SetTrigger("Go");
    // A still gets its update in the frame where the trigger starts the transition, and B is
    // entered at once, not when the fade ends.
    a->Advance(0.1f);
    EXPECT_EQ(take(), (V{"update A", "enter B"}));
    a->Advance(0.1f);
    EXPECT_EQ(take(), (V{"update A", "update B"}));
    // Brings the fade to 0.25 s, past its 0.2 s. Both states are updated once more, and only then
    // does A exit.
    a->Advance(0.15f);
    EXPECT_EQ(take(), (V{"update A", "update B", "exit A"}));
    a->Advance(0.1f);
    EXPECT_EQ(take(), V{"update B"});
    // Play changes without a fade, so the order is reversed: the old state exits before the new
    // one is entered.
    a->Play("A", 0, 0);
    EXPECT_EQ(take(), (V{"exit B", "enter A"}));
    // Each state that lists the behaviour has its own instance.
    EXPECT_EQ(a->GetBehaviours<Recorder>().size(), 2u);
    EXPECT_EQ(a->GetBehaviours(Animator::StringToHash("Base Layer.B"), 0).size(), 1u);
    // The log is local to this test, while the animator lives on until the scene is cleared. A
    // later callback would otherwise write to a vector that is gone.
    gSmbLog = nullptr;
}

TEST_F(AnimationTest, RebindAndReEnableStartOver) {
    Animator* a = Animated(kFarmer);
    a->SetFloat("Speed", 6);
    a->Advance(0.1f);
    ASSERT_EQ(Current(*a, kFarmerStates), "Run");
    // Goes back to the default state and resets the parameters as well, which is why Speed has to
    // be set again below.
    a->Rebind();
    EXPECT_EQ(Current(*a, kFarmerStates), "Idle");
    EXPECT_EQ(a->GetFloat("Speed"), 0.0f);

    a->SetFloat("Speed", 6);
    a->Advance(0.1f);
    a->SetEnabled(false);
    a->SetEnabled(true);
    // Checked before any Advance, as a Speed still at 6 would lead on to Run.
    EXPECT_EQ(Current(*a, kFarmerStates), "Idle");
    a->KeepStateOnDisable = true;
    a->SetFloat("Speed", 6);
    a->Advance(0.1f);
    // Here the whole object is switched off, not just the component; with KeepStateOnDisable set,
    // both state and parameters come through.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Current(*a, kFarmerStates), "Run");
    EXPECT_EQ(a->GetFloat("Speed"), 6.0f);
}

TEST_F(AnimationTest, TheFrameLoopDrivesAnimatorsByTheirUpdateMode) {
    // Stored under the path that the first animator is given, so it can load the controller
    // without a file.
    Resources::Put<AnimatorController>("Animators/Three", Controller(kThree));
    auto* go = GameObject::Create("owl");
    // Kept inactive while it is set up, so the component does not wake before its controller path
    // is filled in.
    go->SetActive(false);
    auto* normal = go->AddComponent<Animator>();
    normal->Controller = "Animators/Three";
    auto* fixed = GameObject::Create("pet")->AddComponent<Animator>();
    fixed->SetController(Controller(kThree));
    fixed->UpdateMode = AnimatorUpdateMode::AnimatePhysics;
    auto* unscaled = GameObject::Create("button")->AddComponent<Animator>();
    unscaled->SetController(Controller(kThree));
    unscaled->UpdateMode = AnimatorUpdateMode::UnscaledTime;
    go->SetActive(true);  // wakes: loads its controller by path
    ASSERT_NE(normal->GetController(), nullptr);

    // Six frames make 0.1 s, which is 0.1 of a pass for a state without a clip.
    Step(6);
    EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(fixed->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    // With the time scale at 0, normal and physics time stand still; only the unscaled animator
    // moves on to 0.2.
    Time::SetTimeScale(0);
    Step(6);
    EXPECT_NEAR(normal->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(fixed->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-4f);
    // The time scale and the loaded resources are shared by the whole program, so they are put
    // back for the tests that follow.
    Time::SetTimeScale(1);
    Resources::UnloadAll();
}

TEST_F(AnimationTest, AStateSpeedParameterScalesItsPace) {
    Animator* a = Animated(R"({
      "parameters": [{"name": "SlashingSpeed", "type": "float", "default": 1}],
      "layers": [{"states": [{"name": "Slashing", "speed": 0.5, "speedParameter": "SlashingSpeed"}]}]})");
    a->SetFloat("SlashingSpeed", 3);
    a->Advance(0.2f);
    AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    // State speed and parameter multiply: 0.2 s * 0.5 * 3 = 0.3. The multiplier reported in the
    // info is the parameter's part alone.
    EXPECT_NEAR(info.normalizedTime, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(info.speedMultiplier, 3.0f);
}

}  // namespace
}  // namespace pf::test

namespace pf::test {
namespace {

TEST_F(AnimationTest, ABlendStateMixesTheTwoMotionsAroundItsParameter) {
    // Constant poses, so the mix shows alone: the arm at height 0 standing, 2 walking, 6 running.
    Animator* a = Animated(R"({
      "parameters": [{"name": "Speed", "type": "float"}],
      "clips": {"Stand": {"length": 1, "wrapMode": "Loop", "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 0, 0]]}]},
                "Walk": {"length": 2, "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 2, 0], [2, 0, 2, 0]]}]},
                "Run": {"length": 4, "curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 6, 0], [4, 0, 6, 0]]}]}},
      "layers": [{"states": [{"name": "Blend Tree", "blend": {"parameter": "Speed", "motions": [
        {"threshold": 6, "clip": "Run"}, {"threshold": 0, "clip": "Stand"}, {"threshold": 2, "clip": "Walk"}]}}]}]})");
    Transform* arm = GameObject::Create("Arm", a->transform())->transform();
    // Between two thresholds the heights mix in proportion: speed 4 is halfway from 2 to 6 and
    // gives 2 + 0.5 * 4 = 4. Outside the range the nearest motion holds, so -1 gives 0 and 9 gives
    // 6. The motions are listed out of order, so they must be sorted by threshold first.
    struct Case {
        float speed;
        float height;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {4, 4}, {6, 6}, {9, 6}};
    for (const auto& c : cases) {
        a->SetFloat("Speed", c.speed);
        a->Advance(0);
        EXPECT_NEAR(arm->LocalPosition().y, c.height, 1e-4f) << "speed " << c.speed;
    }
    // The state keeps the pace of its first motion: a second here is a whole pass of "Stand".
    a->Advance(0.5f);
    // "Stand" is first by threshold although "Run" is written first; with Run's 4 s length this
    // would be 0.125. Speed is still 9, so the pose comes from Run while the pace and the looping
    // come from Stand.
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).loop);
}

TEST_F(AnimationTest, ABlendOverAParameterThatIsNoFloatPlaysTheStateClip) {
    // Opened before the animator is made, so that a warning given while the controller is being
    // set up is caught too.
    engine::ScopedLogCapture log;
    Animator* a = Animated(R"({
      "parameters": [{"name": "Kind", "type": "int"}],
      "clips": {"Lift": {"curves": [{"path": "Arm", "property": "position", "keys": [[0, 0, 1, 0], [1, 0, 1, 0]]}]}},
      "layers": [{"states": [{"name": "Mixed", "clip": "Lift", "blend": {"parameter": "Kind", "motions": []}}]}]})");
    Transform* arm = GameObject::Create("Arm", a->transform())->transform();
    // The blend is left out and the state falls back on its own clip, which holds the arm at
    // height 1.
    a->Advance(0);
    EXPECT_NEAR(arm->LocalPosition().y, 1, 1e-4f);
    EXPECT_TRUE(log.Contains("blend parameter 'Kind' is not a float parameter"));
}

}  // namespace
}  // namespace pf::test
