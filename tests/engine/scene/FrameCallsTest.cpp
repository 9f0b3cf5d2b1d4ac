// The per-frame calls reach exactly the behaviours whose types define them, in the order the
// behaviours started running, while others come, go, sleep and wake around them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// One type per combination of calls; the calls are private, as a game type may write them.
class Updates : public Behaviour {
public:
    std::string Name;

private:
    void Update() override { g_log.push_back("U:" + Name); }
};
class FixedAndLate : public Behaviour {
public:
    std::string Name;

private:
    void FixedUpdate() override { g_log.push_back("F:" + Name); }
    void LateUpdate() override { g_log.push_back("L:" + Name); }
};
class Quiet : public Behaviour {};  // no per-frame call at all
// Inherits an intermediate type's call without writing its own.
class Base : public Behaviour {
public:
    std::string Name;
    void Update() override { g_log.push_back("U:" + Name); }
};
class Derived : public Base {};

class FrameCallsTest : public pf::test::EngineTest {
protected:
    template <typename T>
    T* Make(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        auto* b = go->AddComponent<T>();
        if constexpr (requires { b->Name; }) b->Name = name;
        return b;
    }
    std::vector<std::string> Frame() {
        g_log.clear();
        Step();
        return g_log;
    }
};

TEST_F(FrameCallsTest, EachCallReachesTheTypesThatDefineItInStartOrder) {
    Make<Updates>("a");
    Make<Quiet>("q1");
    Make<FixedAndLate>("b");
    Make<Derived>("c");
    Make<Quiet>("q2");
    Make<Updates>("d");
    const std::vector<std::string> expected = {"F:b", "U:a", "U:c", "U:d", "L:b"};
    EXPECT_EQ(Frame(), expected);
    // The quiet ones are found out in the first frame; nothing else changes after.
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(SceneManager::Instance().RunningBehaviourCount(), 6);
    // A quiet one made later, of a type already known, never disturbs the order either.
    Make<Quiet>("q3");
    Make<Updates>("e");
    Frame();
    EXPECT_EQ(Frame(), (std::vector<std::string>{"F:b", "U:a", "U:c", "U:d", "U:e", "L:b"}));
}

TEST_F(FrameCallsTest, SleepingWakingAndDestroyingKeepEveryoneElseInPlace) {
    // Many of each, interleaved, so the lists have holes to close and places to keep.
    std::vector<Behaviour*> all;
    std::vector<int> running;  // in the order they (re)started running
    for (int i = 0; i < 30; ++i) {
        std::string n = std::to_string(i);
        if (i % 3 == 0) all.push_back(Make<Quiet>(n));
        else if (i % 3 == 1) all.push_back(Make<Updates>(n));
        else all.push_back(Make<FixedAndLate>(n));
        running.push_back(i);
    }
    auto expectedFrame = [&] {
        std::vector<std::string> f, u, l;
        for (int i : running) {
            std::string n = std::to_string(i);
            if (i % 3 == 1) u.push_back("U:" + n);
            if (i % 3 == 2) {
                f.push_back("F:" + n);
                l.push_back("L:" + n);
            }
        }
        f.insert(f.end(), u.begin(), u.end());
        f.insert(f.end(), l.begin(), l.end());
        return f;
    };
    auto stop = [&](int i) { std::erase(running, i); };
    EXPECT_EQ(Frame(), expectedFrame());
    EXPECT_EQ(Frame(), expectedFrame());  // the first frame's holes are closed by now
    // Some sleep, some are switched off, one is destroyed at once: the rest keep their order.
    for (int i : {4, 5, 11, 17, 22}) {
        all[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        stop(i);
    }
    for (int i : {7, 8, 9}) {
        all[static_cast<size_t>(i)]->SetEnabled(false);
        stop(i);
    }
    Object::DestroyImmediate(all[13]->gameObject());
    stop(13);
    EXPECT_EQ(Frame(), expectedFrame());
    // Woken and switched on again, they run again, after those that kept running.
    for (int i : {17, 5}) {
        all[static_cast<size_t>(i)]->gameObject()->SetActive(true);
        running.push_back(i);
    }
    for (int i : {9, 8}) {
        all[static_cast<size_t>(i)]->SetEnabled(true);
        running.push_back(i);
    }
    EXPECT_EQ(Frame(), expectedFrame());
    EXPECT_EQ(Frame(), expectedFrame());
    // And once more, now that the lists have closed up around them.
    for (int i : {1, 2, 5, 29}) {
        all[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        stop(i);
    }
    EXPECT_EQ(Frame(), expectedFrame());
    EXPECT_EQ(SceneManager::Instance().RunningBehaviourCount(), static_cast<int>(running.size()));
}

// Destroying the next behaviour from an update, at once, skips it safely in the same pass.
class Destroyer : public Behaviour {
public:
    GameObject* Victim = nullptr;

private:
    void Update() override {
        g_log.push_back("U:destroyer");
        if (Victim) Object::DestroyImmediate(Victim);
        Victim = nullptr;
    }
};

TEST_F(FrameCallsTest, ABehaviourDestroyedDuringThePassIsNotCalled) {
    auto* d = Make<Destroyer>("d");
    d->Victim = Make<Updates>("victim")->gameObject();
    Make<Updates>("after");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"U:destroyer", "U:after"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"U:destroyer", "U:after"}));
}

}  // namespace
