#include <gtest/gtest.h>

#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/json/MathJson.h"
#include "engine/log/Log.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct Record {
    int Count = 4;
    std::string Name = "none";
    float Speed = 1.5f;
    std::vector<int> Levels{1, 2};
};

Record ReadRecord(const Json& j) {
    Record r;
    JsonRead(j, "Count", r.Count, "Record");
    JsonRead(j, "Name", r.Name, "Record");
    JsonRead(j, "Speed", r.Speed, "Record");
    JsonRead(j, "Levels", r.Levels, "Record");
    return r;
}

TEST(JsonRead, MissingKeysKeepDefaultsAndForeignKeysAreIgnored) {
    Record r = ReadRecord(Json::parse(R"({"Name": "Cow", "Unknown": [1, 2, 3]})"));
    EXPECT_EQ(r.Name, "Cow");
    EXPECT_EQ(r.Count, 4);
    EXPECT_FLOAT_EQ(r.Speed, 1.5f);
    EXPECT_EQ(r.Levels, (std::vector<int>{1, 2}));
}

TEST(JsonRead, WrongTypeKeepsTheDefaultWithAWarningAndNullKeepsItQuietly) {
    ScopedLogCapture log;
    Record r = ReadRecord(Json::parse(R"({"Count": "many", "Name": null, "Levels": {"a": 1}})"));
    EXPECT_EQ(r.Count, 4);
    EXPECT_EQ(r.Name, "none");
    EXPECT_EQ(r.Levels, (std::vector<int>{1, 2}));
    EXPECT_TRUE(log.Contains("Record.Count", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("Record.Levels", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("Record.Name"));
}

TEST(JsonRead, KeysKeepTheirOrderThroughReadAndWrite) {
    std::string text = R"({"z":1,"a":{"m":2,"b":3},"k":[true,null]})";
    EXPECT_EQ(Json::parse(text).dump(), text);
}

TEST(JsonRead, ParseFailureAnswersNoneWithAWarning) {
    ScopedLogCapture log;
    EXPECT_FALSE(ParseJson("{\"a\": ", "save.json").has_value());
    EXPECT_TRUE(log.Contains("save.json could not be read", LogLevel::Warning));
}

TEST(MathJson, VectorsAndRotationsReadFromListsOrObjects) {
    EXPECT_EQ(Json::parse("[1,2,3]").get<Vector3>(), Vector3(1, 2, 3));
    EXPECT_EQ(Json::parse(R"({"x":1,"z":3})").get<Vector3>(), Vector3(1, 0, 3));
    Quaternion q = Json::parse("[0,90,0]").get<Quaternion>();
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::Forward(), Vector3::Right(), 1e-5f));
}

using FileTest = pf::test::EngineTest;

TEST_F(FileTest, AtomicWriteKeepsTheBackupOfThePreviousFile) {
    std::string path = (TempDir() / "save.json").string();
    ASSERT_TRUE(WriteFileAtomic(path, "one", path + ".bak"));
    ASSERT_TRUE(WriteFileAtomic(path, "two", path + ".bak"));
    EXPECT_EQ(*ReadTextFile(path), "two");
    EXPECT_EQ(*ReadTextFile(path + ".bak"), "one");
    EXPECT_FALSE(FileExists(path + ".tmp"));
}

}  // namespace

namespace {
TEST(MathJson, ColoursReadFromHtmlTextAndWriteAsRRGGBBAA) {
    Color c = Json("#FF000080").get<Color>();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Json(Color(0, 1, 0, 1)).get<std::string>(), "#00FF00FF");
    EXPECT_THROW(Json("#nope").get<Color>(), std::exception);
}
}  // namespace
