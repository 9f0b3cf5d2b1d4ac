// Texts are UTF-8 and scripts count and index them in UTF-16 code units: lengths, indexes,
// parts and positions over ASCII, accented letters and characters outside the basic plane.
#include "tests/script/interpreter/ScriptTestBase.h"

namespace pf::test {
namespace {

class TextTest : public ScriptTestBase {};

TEST_F(TextTest, LengthsIndexesAndPartsCountUtf16Units) {
    // "a😀b": the emoji is two code units (a surrogate pair), four bytes.
    Run("string e = \"a\xC3\xA9\" + \"b\"; string p = \"a\xF0\x9F\x98\x80\" + \"b\";"
        "string long8 = \"abcdefghijklmnopqrstuvwxyz\";");
    const Case cases[] = {
        {"\"\".Length", nullptr, "System.Int32 0"},
        {"long8.Length", nullptr, "System.Int32 26"},
        {"long8[17]", nullptr, "System.Char r"},
        {"long8.Substring(9, 11)", nullptr, "System.String jklmnopqrst"},
        {"long8.Substring(26)", nullptr, "System.String "},
        {"long8.IndexOf(\"xyz\")", nullptr, "System.Int32 23"},
        {"e.Length", nullptr, "System.Int32 3"},
        {"(int)e[1]", nullptr, "System.Int32 233"},
        {"e.Substring(1)", nullptr, "System.String \xC3\xA9" "b"},
        {"e.IndexOf(\"b\")", nullptr, "System.Int32 2"},
        {"p.Length", nullptr, "System.Int32 4"},
        {"(int)p[1]", nullptr, "System.Int32 55357"},
        {"(int)p[2]", nullptr, "System.Int32 56832"},
        {"p.Substring(1, 2)", nullptr, "System.String \xF0\x9F\x98\x80"},
        {"p.Substring(3)", nullptr, "System.String b"},
        {"p.IndexOf(\"b\")", nullptr, "System.Int32 3"},
        {"long8[26]", nullptr, "Index was outside the bounds of the array."},
        {"long8[-1]", nullptr, "Index was outside the bounds of the array."},
        {"long8.Substring(27)", nullptr, "startIndex was out of range."},
        {"long8.Substring(-1, 2)", nullptr, "startIndex was out of range."},
        {"long8.Substring(20, 7)", nullptr, "length was out of range."},
        {"long8.Substring(20, -1)", nullptr, "length was out of range."},
        {"long8.Substring(30, -1)", nullptr, "startIndex was out of range."},
    };
    CheckAll(cases);
}

}  // namespace
}  // namespace pf::test
