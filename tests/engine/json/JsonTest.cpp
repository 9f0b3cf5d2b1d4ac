/*
 * Checks how JSON text becomes values and how the files that hold it are read, written and set
 * aside. Bad input is expected to leave defaults or give an empty optional, mostly with a warning,
 * so several tests capture the log and look for the exact text. Tests that touch the disk use the
 * fixture's TempDir, while the others work on strings alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/json/MathJson.h"
#include "engine/log/Log.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The initial values act as the defaults, and each differs from zero or empty so that a field
// cleared by mistake shows up.
struct Record {
    int Count = 4;
    std::string Name = "none";
    float Speed = 1.5f;
    std::vector<int> Levels{1, 2};
};

// JsonRead writes into the field it is given, so whatever the field held before stays when the key
// is missing or unusable. The last argument becomes the prefix in warnings, as in "Record.Count".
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

// Null counts as "not set" and stays silent, while a text for an int or an object for a list is
// reported. The capture must exist before the read, or the warnings would be missed.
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

// A component missing from an object reads as 0, here y. A rotation list holds Euler angles in
// degrees: 90 about y turns forward into right. The tolerance absorbs the rounding of the
// trigonometry.
TEST(MathJson, VectorsAndRotationsReadFromListsOrObjects) {
    EXPECT_EQ(Json::parse("[1,2,3]").get<Vector3>(), Vector3(1, 2, 3));
    EXPECT_EQ(Json::parse(R"({"x":1,"z":3})").get<Vector3>(), Vector3(1, 0, 3));
    Quaternion q = Json::parse("[0,90,0]").get<Quaternion>();
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::Forward(), Vector3::Right(), 1e-5f));
}

using FileTest = pf::test::EngineTest;

// The JSON library recurses once per level: a file of many thousand brackets is refused
// before it is parsed, whatever kind of file it is.
TEST(JsonDepth, ATextNestedDeeperThanTheBoundIsRefusedBeforeParsing) {
    auto nested = [](int depth, char open, char close) { return std::string(depth, open) + std::string(depth, close); };
    EXPECT_TRUE(JsonDepthWithin(nested(JsonMaxDepth, '[', ']')));
    EXPECT_FALSE(JsonDepthWithin(nested(JsonMaxDepth + 1, '[', ']')));
    // The brace is one level and the 256 brackets are the rest, 257 in all.
    EXPECT_FALSE(JsonDepthWithin("{\"a\":" + std::string(JsonMaxDepth, '[')));  // cut short, still too deep
    // Brackets inside texts, escaped quotes included, are no nesting; closers never go below zero.
    EXPECT_TRUE(JsonDepthWithin("[\"" + std::string(10000, '[') + "\\\"" + std::string(10000, '{') + "\"]"));
    // If the 1000 closers were counted down to -1000, the 257 openers would only reach -743 and
    // the text would pass.
    EXPECT_FALSE(JsonDepthWithin(std::string(1000, ']') + std::string(JsonMaxDepth + 1, '[')));

    ScopedLogCapture log;
    // The first depth is the smallest one refused. The object around the second text adds one more
    // level, and the other name shows that the refusal doesn't depend on what is being read.
    for (int depth : {JsonMaxDepth + 1, 100000}) {
        EXPECT_FALSE(ParseJson(nested(depth, '[', ']'), "prefs.json").has_value());
        EXPECT_FALSE(ParseJson("{\"a\":" + nested(depth, '[', ']') + "}", "templates/X").has_value());
    }
    EXPECT_TRUE(log.Contains("templates/X could not be read: it nests deeper than 256 levels", LogLevel::Warning));
    EXPECT_TRUE(ParseJson(nested(JsonMaxDepth, '[', ']')).has_value());
}

// The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9. The reason is written
// to the optional third argument.
TEST_F(FileTest, OnlyARegularFileWithinTheBoundIsRead) {
    const std::string file = (TempDir() / "save.json").string();
    ASSERT_TRUE(WriteFileAtomic(file, "0123456789"));
    EXPECT_EQ(ReadRegularFile(file, 10).value_or("<none>"), "0123456789");
    std::string why;
    EXPECT_FALSE(ReadRegularFile(file, 9, &why));
    EXPECT_NE(why.find("holds 10 bytes, more than 9"), std::string::npos) << why;

    // Opening a pipe that has no writer can block, and /dev/zero never ends, so the kind of file
    // has to be settled before any reading. The device is reached through a symlink, which shows
    // that the link's target is what gets judged.
    const std::string pipe = (TempDir() / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const std::string device = (TempDir() / "device").string();
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string link = (TempDir() / "link").string();
    std::filesystem::create_symlink(file, link);
    for (const std::string& odd : {pipe, device, TempDir().string()}) {
        EXPECT_FALSE(ReadRegularFile(odd, 1u << 20, &why)) << odd;
        EXPECT_EQ(why, "it is not a regular file") << odd;
    }
    EXPECT_EQ(ReadRegularFile(link, 100).value_or("<none>"), "0123456789");  // a link to a file is that file
    EXPECT_FALSE(ReadRegularFile((TempDir() / "missing").string(), 100, &why));
}

// Each round writes the file again because MoveAside takes it away. Numbers keep rising while only
// five copies stay: after the eighth round 1 to 3 are gone and 4 to 8 remain.
TEST_F(FileTest, OnlyTheNewestCopiesMovedAsideAreKept) {
    const std::string path = (TempDir() / "save.json").string();
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(WriteFileAtomic(path, "copy " + std::to_string(i)));
        EXPECT_EQ(MoveAside(path).value_or("<none>"), path + ".damaged-" + std::to_string(i));
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(TempDir())) kept.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"save.json.damaged-4", "save.json.damaged-5", "save.json.damaged-6",
                                              "save.json.damaged-7", "save.json.damaged-8"}));
    EXPECT_EQ(*ReadTextFile(path + ".damaged-8"), "copy 8");
    // Another tag and another file keep their own copies.
    ASSERT_TRUE(WriteFileAtomic(path, "x"));
    EXPECT_EQ(MoveAside(path, "reset").value_or("<none>"), path + ".reset-1");
    EXPECT_TRUE(FileExists(path + ".damaged-4"));
}

// The first write has no earlier file to back up. The second moves "one" to the backup and leaves
// "two" in place, with no temporary file left behind.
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
// The last pair of digits is alpha: hex 80 is 128, so 128/255 or about 0.502. Text that is no
// colour throws from get rather than giving a default.
TEST(MathJson, ColoursReadFromHtmlTextAndWriteAsRRGGBBAA) {
    Color c = Json("#FF000080").get<Color>();
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(Json(Color(0, 1, 0, 1)).get<std::string>(), "#00FF00FF");
    EXPECT_THROW(Json("#nope").get<Color>(), std::exception);
}
}  // namespace
