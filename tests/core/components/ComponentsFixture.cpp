/*
 * Prepares the type registry and the screen around each test, and turns JSON nodes into live
 * objects. Types must be registered before Build, which looks them up by the names in the data.
 */
#include "tests/core/components/ComponentsFixture.h"

#include "core/CoreTypes.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/UiTypes.h"
#include "world/WorldTypes.h"

namespace pf::test {

void ComponentsTest::SetUp() {
    EngineTest::SetUp();
    engine::RegisterUiTypes();
    RegisterWorldTypes();
    RegisterCoreTypes();
    // The screen outlives a test, so its size is reset on both sides of each one.
    engine::Screen::Reset();
}

void ComponentsTest::TearDown() {
    engine::Screen::Reset();
    EngineTest::TearDown();
}

engine::GameObject* ComponentsTest::Build(const engine::Json& node) {
    engine::GameObject* go = engine::SceneFile::Build(node, nullptr, "test.json");
    EXPECT_NE(go, nullptr);
    EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0) << node.dump();
    return go;
}

engine::Json Node(const std::string& name, engine::Json components, engine::Json children) {
    return engine::Json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

}  // namespace pf::test
