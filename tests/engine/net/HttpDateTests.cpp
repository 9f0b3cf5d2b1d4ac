/*
 * Checks the parser of HTTP header dates from both sides: accepted texts are turned into seconds
 * since 1970 and compared with known numbers, and a list of near misses must give no value.
 * EpochSeconds links the parser's time point to the plain numbers in the table.
 */
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

using engine::ParseHttpDate;

namespace {

// A refused text gives nullopt and not 0, because 0 is itself a valid time, the first second of
// 1970.
std::optional<long long> EpochSeconds(std::string_view text) {
    auto when = ParseHttpDate(text);
    if (!when) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(when->time_since_epoch()).count();
}

TEST(HttpDateTest, ValidDates) {
    struct Case {
        const char* text;
        long long seconds;
    };
    const Case cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Fri, 31 Dec 1999 23:59:59 GMT", 946684799},
        {"Sat, 29 Feb 2020 23:59:59 GMT", 1583020799},   // leap day
        {"Tue, 19 Jan 2038 03:14:08 GMT", 2147483648LL},  // past 32-bit seconds
        {"sat, 29 FEB 2020 23:59:59 gmt", 1583020799},   // names in any letter case
        {"  Sun, 06 Nov 1994 08:49:37 GMT\t", 784111777},  // surrounding blanks of a header value
    };
    for (const Case& c : cases) EXPECT_EQ(EpochSeconds(c.text), c.seconds) << c.text;
}

TEST(HttpDateTest, AnythingElseIsNone) {
    // The length is given because construction from a plain literal would stop at the NUL: 29
    // characters of date and the NUL make 30. The table below holds char pointers, which would
    // lose it in the same way, so this text is checked separately.
    const std::string withNul("Sun, 06 Nov 1994 08:49:37 GMT\0", 30);
    // Many entries change one field of a single valid date, so a failure points at that field. The
    // one without a comma ends in a blank that keeps its raw length at 29, so counting characters
    // would not catch it. In "+994" a lenient number parser would accept the sign.
    const char* cases[] = {
        "",
        "garbage",
        "Sun, 06 Nov 1994 08:49:37",
        "Mon, 06 Nov 1994 08:49:37 GMT",       // wrong weekday
        "Fri, 29 Feb 2019 00:00:00 GMT",       // no such day
        "Thu, 31 Apr 2020 00:00:00 GMT",
        "Sun, 00 Nov 1994 08:49:37 GMT",
        "Sun, 6 Nov 1994 08:49:37 GMT",
        "Sun, 06 Xyz 1994 08:49:37 GMT",
        "Sun, 06 Nov 19a4 08:49:37 GMT",
        "Sun, 06 Nov +994 08:49:37 GMT",
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Sun, 06 Nov 1994 08:60:37 GMT",
        "Sun, 06 Nov 1994 08:49:60 GMT",
        "Sun, 06 Nov 1994 08-49-37 GMT",
        "Sun, 06 Nov 1994 08:49:37 UTC",
        "Sun, 06 Nov 1994 08:49:37 +0000",
        "Sun 06 Nov 1994 08:49:37 GMT ",
        "Sunday, 06-Nov-94 08:49:37 GMT",      // the obsolete forms are not taken
        "Sun Nov  6 08:49:37 1994",
        "Fri, 01 Jan 9999 00:00:00 GMT",       // beyond what the clock can hold
        "Sun, 06 Nov 1994 08:49:37 GMT, Mon, 07 Nov 1994 08:49:37 GMT",
    };
    for (const char* text : cases) EXPECT_FALSE(ParseHttpDate(text)) << text;
    EXPECT_FALSE(ParseHttpDate(withNul));
}

}  // namespace
