#pragma once
// The game controller in the farm scene, over a small world of one farm section (padded to the
// seven a world plays through): start land, a corn field, locked land around.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/JSONUtils.h"
#include "tests/support/farm/FarmTest.h"

namespace pf::test {

inline TinyMap ControllerMap() {
    TinyMap m;
    m.rows = {"SC..", "S..."};
    m.top = -2;
    return m;
}

class GameControllerTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        PutWorld("Tiny", TinyWorld(ControllerMap(), "Tiny"));
    }
    // The scene started over the one small world.
    FarmScene& Start(const std::function<void(FarmScene&)>& configure = {}) { return FarmTest::Start({"Tiny"}, configure); }
    // The travel list of `count` copies of the small world.
    std::vector<std::string> Worlds(int count) {
        std::vector<std::string> ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back("World" + std::to_string(i));
            PutWorld(ids.back(), TinyWorld(ControllerMap(), ids.back()));
        }
        return ids;
    }
    void WriteSave(const GenericGameSave<FarmSave>& root) { ASSERT_TRUE(JSONUtils::SaveJson(root, "save.json")); }
    std::shared_ptr<GenericGameSave<FarmSave>> ReadSave() { return JSONUtils::LoadJson<GenericGameSave<FarmSave>>("save.json"); }
};

// A game already started, with its controller and save at hand.
class StartedGameTest : public GameControllerTest {
protected:
    void SetUp() override {
        GameControllerTest::SetUp();
        Start();
        save = Save();
    }
    std::shared_ptr<FarmSave> save;
};

}  // namespace pf::test
