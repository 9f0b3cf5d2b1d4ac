#include <gtest/gtest.h>

#include "engine/loop/Loop.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

Routine AfterGameSeconds(double s, int* hits) {
    co_await WaitForSeconds(s);
    ++*hits;
}
Routine AfterRealSeconds(double s, int* hits) {
    co_await WaitForSecondsRealtime(s);
    ++*hits;
}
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
    RunFor(1.1);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, RoutineRunsToItsFirstWaitAtOnceThenOncePerFrame) {
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    int hits = 0;
    host->StartCoroutine(EveryFrame(&hits));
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
    EXPECT_EQ(fixedSteps, 600);
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_EQ(fixedSteps, 600);
    Time::SetTimeScale(1);
    Step(1, 3.0 / 60.0);  // a slow frame catches up, step for step
    EXPECT_EQ(fixedSteps, 603);
    Loop::RemoveHook(id);
}

}  // namespace
