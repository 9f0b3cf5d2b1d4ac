// Templates that include templates: a chain that comes back to a template being built would
// build until memory runs out, so it is refused and reported with the file and the path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/TemplateFolderTest.h"

using namespace engine;

namespace {

class TemplateIncludeTest : public pf::test::TemplateFolderTest {
protected:
    static int CountObjects(Transform* t) {
        int n = 1;
        for (Transform* c : t->Children()) n += CountObjects(c);
        return n;
    }
};

TEST_F(TemplateIncludeTest, ATemplateThatIncludesItselfIsReportedAndBuiltOnce) {
    struct Case {
        std::string root;
        std::string problem;  // the line logged
        int objects;          // what is built of it
    };
    // Each includes itself twice, so that without the check the tree doubles at every level.
    Put("Loop", R"({"name":"Loop","children":[{"name":"A","template":"Loop"},{"name":"B","template":"Loop"}]})");
    Put("Ping", R"({"name":"Ping","children":[{"name":"ToPong","template":"Pong"},{"name":"Again","template":"Pong"}]})");
    Put("Pong", R"({"name":"Pong","children":[{"name":"Back","template":"Ping"}]})");
    Put("Leaf", R"({"name":"Leaf"})");
    Put("Twice", R"({"name":"Twice","children":[{"name":"L1","template":"Leaf"},{"name":"L2","template":"Leaf"}]})");
    const std::vector<Case> cases = {
        {"Loop", "templates/Loop.json: Loop/A: template 'Loop' includes itself (Loop > Loop)", 3},
        {"Ping", "templates/Pong.json: Ping/Pong/Back: template 'Ping' includes itself (Ping > Pong > Ping)", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        ScopedLogCapture log;
        GameObject* go = SceneFile::InstantiateTemplate(c.root);
        ASSERT_TRUE(go);
        EXPECT_TRUE(log.Contains(c.problem, LogLevel::Warning));
        EXPECT_EQ(CountObjects(go->transform()), c.objects);
        EXPECT_GT(SceneFile::LastProblemCount(), 0);
    }
    // The same template twice side by side is no cycle.
    ScopedLogCapture log;
    GameObject* twice = SceneFile::InstantiateTemplate("Twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(CountObjects(twice->transform()), 3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(SceneFile::LastProblemCount(), 0);
}

TEST_F(TemplateIncludeTest, ASceneIncludingATemplateThatLoopsLoadsTheRest) {
    Put("Loop", R"({"name":"Loop","children":[{"name":"Inner","template":"Loop"}]})");
    Json doc = Json::parse(R"({"objects":[{"name":"Holder","template":"Loop"},{"name":"Other"}]})");
    ScopedLogCapture log;
    ASSERT_TRUE(SceneFile::BuildScene(*SceneManager::Instance().ActiveScene(), doc, "scenes/Test.json"));
    EXPECT_TRUE(log.Contains("templates/Loop.json: Loop/Inner: template 'Loop' includes itself (Loop > Loop)"));
    EXPECT_TRUE(SceneManager::Instance().Find("Other"));
}

// The JSON library recurses once per level, so a template of many thousand brackets would crash
// every start: it is a data error, reported, and nothing is built of it.
TEST_F(TemplateIncludeTest, ATemplateNestedTooDeeplyIsADataError) {
    Put("Deep", "{\"name\":\"Deep\",\"children\":" + std::string(50000, '[') + std::string(50000, ']') + "}");
    Json doc = Json::parse(R"({"objects":[{"name":"Holder","template":"Deep"},{"name":"Other"}]})");
    ScopedLogCapture log;
    EXPECT_FALSE(SceneFile::InstantiateTemplate("Deep"));
    EXPECT_TRUE(log.Contains("nests deeper than 256 levels", LogLevel::Warning));
    ASSERT_TRUE(SceneFile::BuildScene(*SceneManager::Instance().ActiveScene(), doc, "scenes/Test.json"));
    EXPECT_TRUE(log.Contains("scenes/Test.json: Holder: unknown template 'Deep'", LogLevel::Warning));
    EXPECT_TRUE(SceneManager::Instance().Find("Other"));
}

}  // namespace
