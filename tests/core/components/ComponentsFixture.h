#pragma once
// A fresh scene with the game's types registered, for the small core components; objects are
// built from scene data so the registered field names are exercised too.
#include <string>

#include "engine/json/Json.h"
#include "tests/support/EngineTest.h"

namespace engine {
class GameObject;
}

namespace pf::test {

class ComponentsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds one object tree from scene data; the test fails on any problem reported.
    engine::GameObject* Build(const engine::Json& node);
};

// {"name": name, "components": components, "children": children}
engine::Json Node(const std::string& name, engine::Json components, engine::Json children = engine::Json::array());

}  // namespace pf::test
