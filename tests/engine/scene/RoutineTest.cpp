/*
 * Starts coroutines on a component, steps frames by hand and checks after each step how far they
 * got. The small routines report through pointers to a test's own counters, flags or log, so those
 * locals have to live as long as the routine may still run. The tests cover the kinds of wait, a
 * routine awaited inside another, and what stops a routine: its owner being destroyed or
 * deactivated, or a call to stop it. Some end by asking the scheduler for its count, which must be
 * back at zero.
 */
#include <gtest/gtest.h>

#include "engine/loop/Loop.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Adds nothing to Behaviour. It is there to own the routines and delayed calls, which end with its
// object.
class Host : public Behaviour {};

Routine AfterGameSeconds(double s, int* hits) {
    co_await WaitForSeconds(s);
    ++*hits;
}
Routine AfterRealSeconds(double s, int* hits) {
    co_await WaitForSecondsRealtime(s);
    ++*hits;
}
// Counts before it waits, so the first hit falls inside StartCoroutine itself. It has no end of
// its own and runs until something stops it.
Routine EveryFrame(int* hits) {
    while (true) {
        ++*hits;
        co_await NextFrame();
    }
}
Routine Child(std::vector<std::string>* log) {
    log->push_back("child begins");
    co_await NextFrame();
    log->push_back("child ends");
}
Routine Parent(std::vector<std::string>* log) {
    log->push_back("parent begins");
    co_await Child(log);
    log->push_back("parent resumes");
}
// The Ref is a parameter held by value, so it lives in the coroutine across the wait and is tested
// only after the frame's end.
Routine AtEndOfFrame(bool* sawDestroyed, Ref<GameObject> victim) {
    co_await WaitForEndOfFrame();
    *sawDestroyed = !victim;
}

using RoutineTest = pf::test::EngineTest;

TEST_F(RoutineTest, GameTimeWaitHoldsWhileTimeScaleIsZeroButRealTimeWaitDoesNot) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int game = 0, real = 0;
    host->StartCoroutine(AfterGameSeconds(1.0, &game));
    host->StartCoroutine(AfterRealSeconds(1.0, &real));
    Time::SetTimeScale(0);
    RunFor(2.0);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    // A tenth of a second more than the wait, so the result doesn't hang on the last frame landing
    // exactly on 1.0.
    RunFor(1.1);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, RoutineRunsToItsFirstWaitAtOnceThenOncePerFrame) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int hits = 0;
    host->StartCoroutine(EveryFrame(&hits));
    // One hit comes from the start, before a frame has passed. Three frames then add one each,
    // which makes four.
    EXPECT_EQ(hits, 1);
    Step(3);
    EXPECT_EQ(hits, 4);
}

TEST_F(RoutineTest, ChildRoutineRunsInsideItsParent) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    host->StartCoroutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins"}));
    Step();
    // The child's end and the parent's return fall in the same frame: awaiting a child costs no
    // extra frame once it is done.
    EXPECT_EQ(log, (std::vector<std::string>{"parent begins", "child begins", "child ends", "parent resumes"}));
}

TEST_F(RoutineTest, RoutinesAndDelayedCallsStopWithTheirObject) {
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
    int frames = 0, invoked = 0;
    host->StartCoroutine(EveryFrame(&frames));
    host->Invoke([&] { ++invoked; }, 0.5f);
    Step();
    Object::Destroy(go);
    Step();
    // Read after the frame that carries out the destruction, so a hit during that frame doesn't
    // count against the routine. The second that follows is twice the delay of the Invoke, so a
    // call still pending would show.
    int seen = frames;
    RunFor(1.0);
    EXPECT_EQ(frames, seen);
    EXPECT_EQ(invoked, 0);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0);
}

TEST_F(RoutineTest, DeactivationStopsRoutines) {
    GameObject* go = GameObject::Create("Host");
    Host* host = go->AddComponent<Host>();
    int frames = 0;
    host->StartCoroutine(EveryFrame(&frames));
    go->SetActive(false);
    // Read straight after SetActive(false), with no frame between, so the routine has to be
    // stopped by the very next step.
    int seen = frames;
    Step(5);
    EXPECT_EQ(frames, seen);
    go->SetActive(true);
    Step(5);
    EXPECT_EQ(frames, seen);  // a stopped routine does not come back
}

TEST_F(RoutineTest, EndOfFrameSeesTheFramesDestructionDone) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    GameObject* victim = GameObject::Create("Victim");
    bool sawDestroyed = false;
    host->StartCoroutine(AtEndOfFrame(&sawDestroyed, Ref<GameObject>(victim)));
    Object::Destroy(victim);
    Step();
    EXPECT_TRUE(sawDestroyed);
}

TEST_F(RoutineTest, OneFixedStepPerFrameAtSixtyFramesASecond) {
    int fixedSteps = 0;
    auto id = Loop::AddHook(FrameStage::FixedUpdate, [&] { ++fixedSteps; });
    Step(600);
    // Ten seconds of frames without one step too many or too few, so rounding in the frame times
    // must not add up to a lost or doubled step.
    EXPECT_EQ(fixedSteps, 600);
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(fixedSteps, 600);
    Time::SetTimeScale(1);
    Step(1, 3.0 / 60.0);  // a slow frame catches up, step for step
    EXPECT_EQ(fixedSteps, 603);
    // The hook holds a reference to the local fixedSteps, so it has to go before the test returns.
    Loop::RemoveHook(id);
}

}  // namespace

namespace {

// Each step waits for a different kind of moment, so what the scheduler keeps of a routine's
// wait must follow it from stage to stage.
Routine Stages(std::vector<std::string>* log, bool* flag) {
    log->push_back("start");
    co_await WaitForFixedUpdate();
    log->push_back("fixed");
    co_await WaitForEndOfFrame();
    log->push_back("end of frame");
    co_await NextFrame();
    log->push_back("next frame");
    co_await WaitUntil([flag] { return *flag; });
    log->push_back("until");
    co_await WaitForSeconds(0.05);
    log->push_back("seconds");
    co_await Routine(Child(log));
    log->push_back("after child");
    co_await WaitForFixedUpdate();
    log->push_back("fixed again");
}

// Waits before it counts, unlike EveryFrame, so starting it adds nothing and each fixed step after
// that adds one.
Routine FixedForever(int* hits) {
    while (true) {
        co_await WaitForFixedUpdate();
        ++*hits;
    }
}

}  // namespace

TEST_F(RoutineTest, ARoutineMovesThroughEveryKindOfWaitInOrder) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    std::vector<std::string> log;
    bool flag = false;
    host->StartCoroutine(Stages(&log, &flag));
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Step();  // fixed step, then the end of this frame
    EXPECT_EQ(log, (std::vector<std::string>{"start", "fixed", "end of frame"}));
    Step();
    // The wait began at the end of the frame before, so it takes a new frame to finish. The
    // routine then stops at the condition, whose flag is still false.
    EXPECT_EQ(log.back(), "next frame");
    Step(3);
    EXPECT_EQ(log.back(), "next frame") << "still waiting for the condition";
    flag = true;
    Step();
    EXPECT_EQ(log.back(), "until");
    Step(2);
    EXPECT_EQ(log.back(), "until") << "0.05 s are three frames";
    Step();
    // The child starts as its parent reaches it.
    EXPECT_EQ((std::vector<std::string>(log.end() - 2, log.end())), (std::vector<std::string>{"seconds", "child begins"}));
    Step();
    EXPECT_EQ((std::vector<std::string>(log.end() - 2, log.end())), (std::vector<std::string>{"child ends", "after child"}));
    Step();
    // The parent asked for a fixed step when that frame's had already run, so this one comes a
    // frame later.
    EXPECT_EQ(log.back(), "fixed again");
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0);
}

// With the first waiter stopped, no routine is left waiting for a fixed step, and one started
// later on another owner must still be served. The second count goes to 3, then to 4 after the
// first owner is stopped and deactivated again, and stays there once its own object is inactive.
TEST_F(RoutineTest, StoppingTheOnlyFixedStepWaiterLeavesLaterOnesRunning) {
    Host* a = GameObject::Create("A")->AddComponent<Host>();
    Host* b = GameObject::Create("B")->AddComponent<Host>();
    int first = 0, second = 0;
    RoutineId id = a->StartCoroutine(FixedForever(&first));
    Step(2);
    EXPECT_EQ(first, 2);
    a->StopCoroutine(id);
    Step();
    EXPECT_EQ(first, 2);
    b->StartCoroutine(FixedForever(&second));
    Step(3);
    EXPECT_EQ(second, 3);
    // An owner with nothing running stops nothing of another's.
    a->StopAllCoroutines();
    a->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(second, 4);
    b->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(second, 4);
    EXPECT_EQ(RoutineScheduler::Instance().Count(), 0);
}
