/*
 * Gives each tween test a virtual clock set to the same instant, a reset loop and scene, and an
 * empty tween system. A test creates its tweens, moves time with Frames, and reads the outcome
 * from a Probe or through Near.
 */
#pragma once
// Frames on a virtual clock with a fresh scene and no tweens left over from other tests.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/loop/Clock.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

namespace tweentest {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::UseVirtual(std::chrono::system_clock::time_point(std::chrono::seconds(1772366400)));
        engine::Loop::Reset();
        engine::SceneManager::Install();
        engine::SceneManager::Instance().Reset();
        engine::Tweens::Install();
        engine::Tweens::KillAll();
        engine::Tweens::Update(0, 0);
    }
    void TearDown() override {
        // The test body's locals are gone by now, so tweens that captured them must be killed
        // before an update could call into them.
        engine::Tweens::KillAll();
        engine::Tweens::Update(0, 0);
        engine::SceneManager::Instance().Reset();
    }
    // dt is the length of each frame in seconds, not of the whole run.
    static void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine::Loop::Step(dt);
    }
    static engine::GameObject* Make(const std::string& name) { return engine::GameObject::Create(name); }
};

// A float the tests tween, counting the writes.
struct Probe {
    float v = 0;
    int writes = 0;
    // Both functions hold this: the Probe must outlive the tween and must not be moved or copied
    // elsewhere meanwhile.
    engine::Tween To(float end, float duration) {
        return engine::Tween::To<float>([this] { return v; }, [this](float x) { v = x; ++writes; }, end, duration);
    }
};

// Compares axis by axis with the limit included, so a tol of 0 asks for equal values.
inline ::testing::AssertionResult Near(const engine::Vector3& a, const engine::Vector3& b, float tol = 1e-4f) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(const engine::Quaternion& a, const engine::Quaternion& b, float tol = 1e-4f) {
    if (engine::Quaternion::Approximately(a, b, tol)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

}  // namespace tweentest
