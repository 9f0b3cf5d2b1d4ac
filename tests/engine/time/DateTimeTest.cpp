/*
 * Checks how dates are written, read back and reckoned with, and how they follow the clock. Local
 * dates depend on the current offset from UTC, which is state shared by the whole program, so each
 * fixture sets it before a test and puts a virtual clock in place afterwards. The first fixture
 * uses a virtual clock with a fixed offset, which makes local results the same on every machine.
 * The second uses the real clock and switches the TZ variable during the test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/loop/Clock.h"
#include "engine/time/DateTime.h"

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using namespace std::chrono;

namespace {

class DateTimeTest : public ::testing::Test {
protected:
    // The second argument is the offset from UTC: local texts end in +08:00 and Now() is eight
    // hours ahead of UtcNow(). Setting the clock for each test also undoes any Advance made by
    // another.
    void SetUp() override { Clock::UseVirtual(system_clock::time_point(seconds(1772366400)), hours(8)); }
    void TearDown() override { Clock::UseVirtual(system_clock::time_point(seconds(1772366400))); }
};

TEST_F(DateTimeTest, IsoTextCarriesTheKind) {
    struct Case {
        DateTime value;
        const char* text;
    };
    const DateTime utc(2026, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    // The ending follows the kind: Z for UTC, the offset for local, nothing when no kind is given.
    // A fraction is written only if there is one, without trailing zeros. A tick is 100
    // nanoseconds, so 1 tick gives .0000001 and 1234560 ticks give .123456.
    const Case cases[] = {
        {DateTime::MinValue(), "0001-01-01T00:00:00"},
        {utc, "2026-03-01T12:00:00Z"},
        {utc.AddMilliseconds(500), "2026-03-01T12:00:00.5Z"},
        {utc.AddTicks(1), "2026-03-01T12:00:00.0000001Z"},
        {utc.AddTicks(1234560), "2026-03-01T12:00:00.123456Z"},
        {DateTime(2026, 3, 1, 20, 0, 0, 0, DateTimeKind::Local), "2026-03-01T20:00:00+08:00"},
        {DateTime(1999, 12, 31, 23, 59, 59, 0), "1999-12-31T23:59:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.ToIso8601(), c.text);
}

TEST_F(DateTimeTest, IsoTextReadsBackToTheSameInstantAndKind) {
    // These extra ticks fill all seven decimal places, so a text that dropped even the last digit
    // would read back with other ticks.
    const DateTime now = DateTime::Now().AddTicks(1234567);
    auto local = DateTime::ParseIso8601(now.ToIso8601());
    ASSERT_TRUE(local);
    EXPECT_EQ(local->Ticks(), now.Ticks());
    EXPECT_EQ(local->Kind(), DateTimeKind::Local);

    auto utc = DateTime::ParseIso8601("2026-03-01T12:00:00.25Z");
    ASSERT_TRUE(utc);
    EXPECT_EQ(utc->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc->Millisecond(), 250);

    auto bare = DateTime::ParseIso8601("0001-01-01T00:00:00");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(bare->Ticks(), 0);
}

TEST_F(DateTimeTest, AnOffsetBecomesTheDevicesLocalTime) {
    // Written at +02:00, read on a device at +08:00: the same instant, shown six hours later.
    auto read = DateTime::ParseIso8601("2026-03-01T10:00:00+02:00");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Kind(), DateTimeKind::Local);
    EXPECT_EQ(read->Hour(), 16);
    // 10:00 at +02:00 is 08:00 in UTC, and eight hours on from there is 16:00 on the device.
    EXPECT_EQ(read->ToUniversalTime().Hour(), 8);
    EXPECT_EQ(read->ToIso8601(), "2026-03-01T16:00:00+08:00");
}

TEST_F(DateTimeTest, TextsThatAreNotDatesGiveNone) {
    // Each text breaks one rule: a day, hour or month out of range, an offset of a single digit, a
    // point without digits, a space in place of the T, text after the end, a year of two digits.
    // Parsing must give nothing instead of a nearby date.
    for (const char* text : {"", "garbage", "2026-02-30T00:00:00", "2026-03-01T24:00:00", "2026-13-01T00:00:00",
                             "2026-03-01T12:00:00+8", "2026-03-01T12:00:00.Z", "2026-03-01 12:00:00",
                             "2026-03-01T12:00:00Zjunk", "26-03-01T12:00:00"})
        EXPECT_FALSE(DateTime::ParseIso8601(text)) << text;
}

TEST_F(DateTimeTest, OffsetsBeyondTheCalendarAreClamped) {
    // Midnight on the first day at +08:00 is, in UTC, eight hours before the calendar begins. The
    // text still has to give a date, with ticks that don't go below zero.
    auto early = DateTime::ParseIso8601("0001-01-01T00:00:00+08:00");
    ASSERT_TRUE(early);
    EXPECT_GE(early->Ticks(), 0);
}

TEST_F(DateTimeTest, PatternsFormatAndParse) {
    const DateTime d = DateTime(2030, 1, 1, 16, 30, 5, 42, DateTimeKind::Utc);
    EXPECT_EQ(d.ToString("yyyy-MM-dd HH:mm:ss.fff"), "2030-01-01 16:30:05.042");
    // Text in single quotes is copied as it stands, so the letters of GMT are not taken for
    // pattern letters.
    EXPECT_EQ(d.ToString("ddd, dd MMM yyyy HH:mm:ss 'GMT'"), "Tue, 01 Jan 2030 16:30:05 GMT");

    auto header = DateTime::ParseExact("Tue, 01 Jan 2030 16:30:00 GMT", "ddd, dd MMM yyyy HH:mm:ss 'GMT'",
                                       DateTimeKind::Utc);
    ASSERT_TRUE(header);
    // 16:30 plus eight hours is 00:30, so the day has to move on as well.
    EXPECT_EQ(header->AddHours(8).ToString("yyyy-MM-dd HH:mm:ss"), "2030-01-02 00:30:00");
    // The weekday must be the date's.
    EXPECT_FALSE(DateTime::ParseExact("Mon, 01 Jan 2030 16:30:00 GMT", "ddd, dd MMM yyyy HH:mm:ss 'GMT'"));

    auto stored = DateTime::ParseExact("2026-03-01 23:59:58.123", "yyyy-MM-dd HH:mm:ss.fff");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Millisecond(), 123);
    // The pattern asks for a time that the text lacks, and a partial match is no match.
    EXPECT_FALSE(DateTime::ParseExact("0001-01-01", "yyyy-MM-dd HH:mm:ss.fff"));
}

TEST_F(DateTimeTest, CalendarArithmetic) {
    EXPECT_EQ(DateTime(2026, 3, 1).DayOfWeek(), engine::DayOfWeek::Sunday);
    // February 2024 has no 31st, so the day is cut back to the month's last one, the 29th.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1).Day(), 29);
    EXPECT_EQ(DateTime(2026, 12, 31, 23, 0, 0).AddHours(2).Year(), 2027);
    EXPECT_EQ((DateTime(2026, 3, 2) - DateTime(2026, 3, 1)).TotalHours(), 24.0);
    EXPECT_EQ(DateTime(2026, 2, 29).Ticks(), 0);  // not a date: the minimum
    EXPECT_EQ(TimeSpan::FromMinutes(1.5).TotalSeconds(), 90.0);
}

TEST_F(DateTimeTest, NowFollowsTheVirtualClock) {
    const DateTime before = DateTime::UtcNow();
    Clock::Advance(90);
    EXPECT_EQ((DateTime::UtcNow() - before).TotalSeconds(), 90.0);
    // Now() and UtcNow() are two separate readings, so exactly 8.0 hours requires a clock that
    // stands still between them.
    EXPECT_EQ((DateTime::Now() - DateTime::UtcNow()).TotalHours(), 8.0);
}

// On the real clock the offset comes from the zone database, at the instant in question.
class RealZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Copied into a string because a later setenv may invalidate the pointer from getenv. An
        // empty optional means TZ was not set, which differs from being set to empty text, and
        // TearDown keeps the two apart.
        _oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        Clock::UseReal();
    }
    void TearDown() override {
        if (_oldTz) setenv("TZ", _oldTz->c_str(), 1);
        else unsetenv("TZ");
        // The C library takes in a changed TZ when tzset runs, so this has to come after the
        // variable is put back.
        tzset();
        Clock::UseVirtual(system_clock::time_point(seconds(1772366400)));
    }
    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    std::optional<std::string> _oldTz;
};

TEST_F(RealZoneTest, ADateReadsBackAsTheSameInstantAfterTheZoneChanged) {
    UseZone("Asia/Shanghai");
    const DateTime written = DateTime(2026, 7, 1, 20, 0, 0, 0, DateTimeKind::Local);
    const std::string text = written.ToIso8601();
    EXPECT_EQ(text, "2026-07-01T20:00:00+08:00");

    UseZone("America/New_York");
    auto read = DateTime::ParseIso8601(text);
    ASSERT_TRUE(read);
    // 20:00 at +08:00 is 12:00 in UTC, which is 08:00 at -04:00. The offset in the text fixes the
    // instant, so the new zone changes only how it is shown.
    EXPECT_EQ(read->ToIso8601(), "2026-07-01T08:00:00-04:00");  // summer time there
    EXPECT_EQ(read->ToUniversalTime().Ticks(), DateTime(2026, 7, 1, 12, 0, 0).Ticks());
    // Winter dates take that day's offset.
    EXPECT_EQ(DateTime(2026, 1, 15, 8, 0, 0, 0, DateTimeKind::Local).ToIso8601(), "2026-01-15T08:00:00-05:00");
}

}  // namespace
