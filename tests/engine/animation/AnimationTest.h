/*
 * Gives each test an installed animation system and short ways to turn JSON into controllers,
 * clips and ready animators. Animated makes an object, adds the animator and then sets the parsed
 * controller. Current goes the other way and turns the running state back into a name that tests
 * can compare.
 */
#pragma once
// A fresh scene with the animation updates installed, and controllers written in place.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationEventHandlers.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/json/Json.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class AnimationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::AnimationSystem::Install();
    }

    // Text that does not parse gives null, and Animated passes that straight on to SetController.
    static std::shared_ptr<engine::AnimatorController> Controller(std::string_view json) {
        auto j = engine::ParseJson(json, "test controller");
        return j ? engine::AnimatorController::Parse(*j, "test") : nullptr;
    }
    static std::shared_ptr<engine::AnimationClip> Clip(std::string_view json) {
        auto j = engine::ParseJson(json, "test clip");
        return j ? engine::AnimationClip::Parse(*j, "test") : nullptr;
    }
    engine::Animator* Animated(std::string_view controllerJson, const std::string& name = "farmer") {
        auto* go = engine::GameObject::Create(name);
        auto* a = go->AddComponent<engine::Animator>();
        a->SetController(Controller(controllerJson));
        return a;
    }
    // The short name of the current state of a layer.
    static std::string Current(const engine::Animator& a, const std::vector<std::string>& names, int layer = 0) {
        // State info is matched by name and not read out as text, so the caller supplies the
        // candidates; "?" means none of them fits.
        auto info = a.GetCurrentAnimatorStateInfo(layer);
        for (const auto& n : names)
            if (info.IsName(n)) return n;
        return "?";
    }
};

}  // namespace pf::test
