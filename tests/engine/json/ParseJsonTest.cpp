// The game reads its files through a quick parser and falls back to the JSON library's own for
// anything else: whatever the text, the answer must be the library's own, kind for kind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/json/File.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

using namespace engine;

namespace {

// The same value with the same kind at every level (the library's equality lets an unsigned 1
// equal a signed 1), keys in the same order.
::testing::AssertionResult SameDocument(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " keys against " << b.size();
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " against " << j.key();
            if (auto r = SameDocument(*i, *j, at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": " << a.size() << " items against " << b.size();
        for (size_t k = 0; k < a.size(); ++k)
            if (auto r = SameDocument(a[k], b[k], at + "[" + std::to_string(k) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << at << ": the sign of zero differs";
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the library alone makes of the text: a document, or the warning it gives.
struct LibraryAnswer {
    std::optional<Json> doc;
    std::string error;
};
LibraryAnswer Library(const std::string& text) {
    try {
        return {Json::parse(text), {}};
    } catch (const std::exception& ex) {
        return {std::nullopt, ex.what()};
    }
}

// As the library reads it, except that a text nested beyond the bound is refused unread.
void ExpectAsTheLibrary(const std::string& text) {
    SCOPED_TRACE(text.size() > 200 ? text.substr(0, 200) + "..." : text);
    ScopedLogCapture log;
    if (!JsonDepthWithin(text)) {
        EXPECT_FALSE(ParseJson(text, "case.json").has_value());
        EXPECT_TRUE(log.Contains("case.json could not be read: it nests deeper than 256 levels", LogLevel::Warning));
        return;
    }
    const LibraryAnswer expected = Library(text);
    // The same text read in place, from a buffer with room past its end.
    std::string padded = text;
    padded.resize(text.size() + JsonPadding);
    padded.resize(text.size());
    for (const std::optional<Json>& got : {ParseJson(text, "case.json"), ParseJsonPadded(padded, "case.json")}) {
        ASSERT_EQ(got.has_value(), expected.doc.has_value());
        if (got) EXPECT_TRUE(SameDocument(*got, *expected.doc));
        else EXPECT_TRUE(log.Contains("case.json could not be read: " + expected.error, LogLevel::Warning));
    }
}

TEST(ParseJson, EveryKindOfTextReadsAsTheLibraryReadsIt) {
    const std::vector<std::string> cases = {
        // numbers: signed only when written with a minus; zero with a minus; beyond 64 bits; exponents
        R"([0, 1, -1, -0, 0.0, -0.0, 1.5, -2.25e-3, 1E2, 1e+2, 1e400, -1e400, 5e-400])",
        R"([9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616])",
        R"([-9223372036854775808, -9223372036854775809, 123456789012345678901234567890])",
        R"([0.1, 0.30000000000000004, 2.2250738585072014e-308, 4.9e-324, 1.7976931348623157e308])",
        // texts: escapes, surrogate pairs, lone surrogates, raw UTF-8, control characters
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u0041\u00e9\u4e2d", "\ud83d\ude00", "中文 ✓", "\u0000x"])",
        R"(["\ud800"])", R"(["\udc00"])", R"(["\ud800\u0041"])", R"(["\ud800x"])", "[\"\x01\"]",
        "[\"\xff\"]", "[\"\xc3\"]", "[\"\xed\xa0\x80\"]",
        // keys written twice keep their first place and their last value, in short and long objects
        R"({"a": 1, "b": 2, "a": 3})",
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,
            "k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k3":{"x":[1]},"k17":17,"k0":null})",
        R"({"":1, "": 2})",
        R"({"a":1,"aa":2,"ab":3,"b":4,"ba":5,"c":6,"d":7,"e":8,"f":9,"g":10,"h":11,"i":12,"j":13,"k":14,
            "l":15,"m":16,"n":{"a":1,"aa":2},"o":[{"p":1}],"":0})",
        R"({"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,
            "k12":12,"k13":13,"k14":14,"k15":15,"k16":16,"k16":"last"})",
        // order, nesting, empty containers, every literal
        R"({"z":1,"a":{"m":2,"b":3},"k":[true,false,null,[],{}]})", "  \n\t[ 1 , 2 ]\r\n ", "\"top\"", "7", "null",
        // not JSON: the library's own warning
        "", " ", "{\"a\": ", "[1,]", "{\"a\" 1}", "[1 2]", "tru", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[-]",
        "{'a': 1}", "[1] x", "[1]]", "[\"unclosed]", "{\"a\":1,}", "[NaN]", "[Infinity]", "/* note */ [1]",
        "\xef\xbb\xbf[1]", "[\"tab\there\"]", std::string("[1]\0", 4), std::string("[\"a\0b\"]", 7),
    };
    for (const auto& text : cases) ExpectAsTheLibrary(text);
}

TEST(ParseJson, NestingAtTheBoundReadsAndBeyondItIsRefusedWithTheSameWarning) {
    auto nested = [](int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); };
    auto objects = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "{\"a\":";
        return s + "1" + std::string(static_cast<size_t>(depth), '}');
    };
    ExpectAsTheLibrary(nested(JsonMaxDepth));
    ExpectAsTheLibrary(objects(JsonMaxDepth));
    for (const std::string& deep : {nested(JsonMaxDepth + 1), objects(JsonMaxDepth + 1), nested(5000)}) {
        ScopedLogCapture log;
        EXPECT_FALSE(ParseJson(deep, "deep.json").has_value());
        EXPECT_TRUE(log.Contains("deep.json could not be read: it nests deeper than 256 levels", LogLevel::Warning));
    }
    ExpectAsTheLibrary("[" + nested(JsonMaxDepth) + "]");
}

// Every file the game ships and every fixture the tests read: the same document both ways.
TEST(ParseJson, EveryShippedFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const char* root : {PF_DATA_DIR, PF_FIXTURES_DIR})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            auto text = ReadTextFile(entry.path().string());
            ASSERT_TRUE(text.has_value()) << entry.path();
            EXPECT_EQ(ReadTextFile(entry.path().string(), JsonPadding), text) << entry.path();
            SCOPED_TRACE(entry.path().string());
            ExpectAsTheLibrary(*text);
            ++files;
        }
    EXPECT_GT(files, 50);
}

// A file read for the parser: its whole text, with zeros of the string's own memory past it.
TEST(ParseJson, AFileReadForTheParserHoldsItsTextAndRoomPastIt) {
    const auto dir = std::filesystem::temp_directory_path() / ("pf-padded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(100001)}) {
        SCOPED_TRACE(size);
        std::string text(size, ' ');
        for (size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
        const std::string path = (dir / "file.json").string();
        std::ofstream(path, std::ios::binary) << text;
        auto read = ReadTextFile(path, JsonPadding);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, text);
        ASSERT_GE(read->capacity(), size + JsonPadding);
        const char* past = read->data() + size;
        EXPECT_EQ(std::string(past, JsonPadding), std::string(JsonPadding, '\0'));
    }
    EXPECT_FALSE(ReadTextFile((dir / "none.json").string(), JsonPadding).has_value());
    std::filesystem::remove_all(dir);
}

}  // namespace
