#pragma once
// A fixture whose templates are files the test writes into a folder of its own.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/EngineTest.h"

namespace pf::test {

class TemplateFolderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::filesystem::create_directories(TempDir() / "templates");
        engine::Resources::SetRoot(TempDir().string());
        engine::SceneFile::ClearTemplateCache();
    }
    void TearDown() override {
        engine::SceneFile::ClearTemplateCache();
        engine::Resources::SetRoot(PF_DATA_DIR);
        EngineTest::TearDown();
    }
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(TempDir() / "templates" / (name + ".json")) << text;
    }
};

}  // namespace pf::test
