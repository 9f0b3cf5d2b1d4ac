#pragma once
// Base fixture for tests that run frames: a fresh empty scene, a virtual clock and frame time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace pf::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of dt seconds.
    void Step(int frames = 1, double dt = 1.0 / 60.0);
    // Runs frames until `seconds` of game-loop time have passed.
    void RunFor(double seconds, double dt = 1.0 / 60.0);
    // Steps frames while `pending` holds, at most `seconds` of game time; false on time-out.
    bool StepWhile(const std::function<bool()>& pending, double seconds);
    // A fresh folder for files the test writes (removed afterwards).
    const std::filesystem::path& TempDir();

private:
    std::filesystem::path _temp;
};

}  // namespace pf::test
