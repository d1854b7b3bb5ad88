/*
 * Checks dates, time spans, their text form and their packed 64-bit form against a clock the tests
 * replace. Expected values are worked out from one fixed instant, given both as Unix seconds and
 * as ticks, with the zone offset chosen per test. Tests that depend on the current time or zone
 * must call SetClock before they build or unpack a date. Bad text, bad numbers and overflow are
 * expected to give an empty or clamped result and a log line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"
#include "platform/testing/test_world.h"
#include "platform/web/date_time.h"

using namespace engine;

namespace {

constexpr std::int64_t kHour = TimeSpan::kTicksPerHour;
// There are 10,000,000 ticks in a second, so these seconds times 10,000,000 plus the epoch's ticks
// give kTicks below.
constexpr std::int64_t kUnixSeconds = 1767268800;  // 2026-01-01 12:00:00 UTC
// The same instant in ticks since 0001-01-01 (the Unix epoch is 621355968000000000).
constexpr std::int64_t kTicks = 639'028'656'000'000'000;

class DateTimeTest : public ::testing::Test {
protected:
    engine::testing::World world;

    // The source reports microseconds, hence the factor of 1,000,000. The lambda captures the
    // seconds by value because the clock calls it after this function has returned.
    static void SetClock(std::int64_t unixSeconds, std::int64_t offsetSeconds) {
        Clock::SetSource([unixSeconds] { return unixSeconds * 1'000'000; }, offsetSeconds);
    }
    // A text that does not parse fails the test but still yields a default date, so the caller can
    // go on without reading an empty optional.
    static DateTime Local(std::string_view text) {
        auto parsed = DateTime::Parse(text);
        EXPECT_TRUE(parsed) << text;
        return parsed.value_or(DateTime());
    }
};

// At UTC+2 the fixed noon reads 14:00. The local ticks are shifted by two hours, while UtcTicks
// still gives the common instant.
TEST_F(DateTimeTest, NowIsTheReplacedClockInLocalTime) {
    SetClock(kUnixSeconds, 2 * 3600);
    const DateTime now = DateTime::Now();
    EXPECT_EQ(now.Kind(), DateTimeKind::Local);
    EXPECT_EQ(now.Ticks(), kTicks + 2 * kHour);
    EXPECT_EQ(now.UtcTicks(), kTicks);
    EXPECT_EQ(now.ToString(), "1/1/2026 2:00:00 PM");

    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utc.Ticks(), kTicks);
    // Subtraction uses the ticks as shown and does not convert kinds: both values are the same
    // instant, yet they differ by the offset.
    EXPECT_EQ((now - utc).TotalHours(), 2.0);
}

// A local time is stored as its UTC ticks plus a flag in bit 63, so the packed number does not
// hold the offset it was saved in.
TEST_F(DateTimeTest, ALocalTimePacksAsNegativeUtcTicksAndComesBackInTheCurrentOffset) {
    SetClock(kUnixSeconds, 3 * 3600);
    const DateTime saved = DateTime::Now();
    const std::int64_t packed = saved.ToBinary();
    EXPECT_LT(packed, 0) << "the top bit marks a local time";
    // The flag is set in unsigned arithmetic, since bit 63 is the sign bit of the signed type.
    EXPECT_EQ(packed,
              static_cast<std::int64_t>(static_cast<std::uint64_t>(kTicks) | (std::uint64_t{1} << 63)));

    auto same = DateTime::FromBinary(packed);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Kind(), DateTimeKind::Local);
    EXPECT_EQ(*same, saved);

    // Read back after the device moved to another zone: the same instant, shown there.
    SetClock(kUnixSeconds, -5 * 3600);
    // Unpacking applies the offset in force now: 12:00 UTC at UTC-5 is 7:00.
    auto moved = DateTime::FromBinary(packed);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->UtcTicks(), kTicks);
    EXPECT_EQ(moved->Hour(), 7);
}

TEST_F(DateTimeTest, UtcAndUnspecifiedTimesRoundTripWithTheirKind) {
    for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Unspecified}) {
        // The extra 1,234,567 ticks are a fraction of a second, so a round trip that kept only
        // whole seconds would fail.
        const DateTime t(kTicks + 1234567, kind);
        auto back = DateTime::FromBinary(t.ToBinary());
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Ticks(), t.Ticks());
        EXPECT_EQ(back->Kind(), kind);
    }
    // Bit 62 marks UTC, and an unspecified time sets neither flag, so its packed form is just its
    // ticks.
    EXPECT_EQ(DateTime(kTicks, DateTimeKind::Utc).ToBinary(), kTicks | (std::int64_t{1} << 62));
    EXPECT_EQ(DateTime(kTicks, DateTimeKind::Unspecified).ToBinary(), kTicks);
}

// One hour after the start of the calendar, less the offset of two hours, is one hour before tick
// zero. The packed form must carry even this negative UTC value back to the same local ticks.
TEST_F(DateTimeTest, ALocalTimeWhoseUtcFormFallsBeforeTheCalendarStillRoundTrips) {
    SetClock(kUnixSeconds, 2 * 3600);
    const DateTime early(kHour, DateTimeKind::Local);  // 0001-01-01 01:00 at UTC+2
    auto back = DateTime::FromBinary(early.ToBinary());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Ticks(), early.Ticks());
}

// The first two numbers have no flag and too many ticks; the third hides the same excess under the
// UTC flag, so the range has to be checked after the flag is taken off.
TEST_F(DateTimeTest, NumbersNoDatePacksToAreRefused) {
    for (std::int64_t bad : {DateTime::kMaxTicks + 1, std::int64_t{0x3FFF'FFFF'FFFF'FFFF},
                             (std::int64_t{1} << 62) | (DateTime::kMaxTicks + 1)}) {
        Log::Clear();
        EXPECT_FALSE(DateTime::FromBinary(bad)) << bad;
        EXPECT_TRUE(Log::Contains("is not a packed date and time"));
    }
}

// Each text is both the input and the expected output, so cases must be written the way ToString
// prints them, without leading zeros in month, day and hour. Twelve is the special hour: 12 AM is
// hour 0 and 12 PM is hour 12, while 3 PM is 15.
TEST_F(DateTimeTest, GeneralFormPrintsTwelveHourTimeAndParsesBack) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;
    };
    for (const Case& c :
         {Case{"1/2/2026 3:04:05 PM", 2026, 1, 2, 15, 4, 5},
          Case{"1/1/2026 12:00:00 AM", 2026, 1, 1, 0, 0, 0},
          Case{"1/1/2026 12:00:00 PM", 2026, 1, 1, 12, 0, 0},
          Case{"12/31/2025 11:59:59 PM", 2025, 12, 31, 23, 59, 59},
          Case{"2/29/2024 6:30:00 AM", 2024, 2, 29, 6, 30, 0}, Case{"1/1/0001 12:00:00 AM", 1, 1, 1, 0, 0, 0},
          Case{"12/31/9999 11:59:59 PM", 9999, 12, 31, 23, 59, 59}}) {
        SCOPED_TRACE(c.text);
        const DateTime t = Local(c.text);
        EXPECT_EQ(t.Kind(), DateTimeKind::Local);
        EXPECT_EQ(t.Year(), c.year);
        EXPECT_EQ(t.Month(), c.month);
        EXPECT_EQ(t.Day(), c.day);
        EXPECT_EQ(t.Hour(), c.hour);
        EXPECT_EQ(t.Minute(), c.minute);
        EXPECT_EQ(t.Second(), c.second);
        EXPECT_EQ(t.ToString(), c.text);
    }
    // From noon on January 1 to 3:04:05 PM on January 2 is 27 hours, 4 minutes and 5 seconds.
    EXPECT_EQ(Local("1/2/2026 3:04:05 PM").Ticks(),
              kTicks + 27 * kHour + 4 * TimeSpan::kTicksPerMinute + 5 * TimeSpan::kTicksPerSecond);
}

TEST_F(DateTimeTest, ParsingAcceptsLeadingZerosLowerCaseAndSurroundingSpace) {
    EXPECT_EQ(Local(" 01/02/2026  03:04:05 pm\n"), Local("1/2/2026 3:04:05 PM"));
}

// Besides plain garbage, this covers values just out of range, February 29 in a common year, a
// one-digit minute, hours 0 and 13 on the twelve-hour clock, and text left over after a valid
// date.
TEST_F(DateTimeTest, TextThatIsNotAGeneralDateTimeFailsClearly) {
    for (const char* bad : {"",
                            "garbage",
                            "1/2/2026",
                            "1/2/2026 3:04:05",
                            "1/2/2026 15:04:05",
                            "13/1/2026 1:00:00 PM",
                            "0/1/2026 1:00:00 PM",
                            "2/30/2026 1:00:00 PM",
                            "2/29/2025 1:00:00 AM",
                            "1/1/0 1:00:00 AM",
                            "1/1/2026 0:00:00 AM",
                            "1/1/2026 13:00:00 PM",
                            "1/1/2026 1:60:00 PM",
                            "1/1/2026 1:00:60 PM",
                            "1/1/2026 1:0:00 PM",
                            "1/1/2026 1:00:00 XM",
                            "1/1/2026 1:00:00 PMX",
                            "1/1/10000 1:00:00 PM",
                            "-1/1/2026 1:00:00 PM",
                            "2026-01-01T12:00:00Z",
                            "1/1/2026 1:00:00 PM trailing"}) {
        // Cleared each round so that the message found belongs to this text and not to an earlier
        // one.
        Log::Clear();
        EXPECT_FALSE(DateTime::Parse(bad)) << bad;
        EXPECT_TRUE(Log::Contains("is not a date and time")) << bad;
    }
}

// The gap is 26 hours, 30 minutes and 15 seconds, which splits into 1 day and 2 hours; TotalHours
// gives the whole gap as one number.
TEST_F(DateTimeTest, ADifferenceSplitsIntoDaysHoursMinutesAndSeconds) {
    const TimeSpan d = Local("1/3/2026 1:30:15 AM") - Local("1/1/2026 11:00:00 PM");
    EXPECT_EQ(d.Days(), 1);
    EXPECT_EQ(d.Hours(), 2);
    EXPECT_EQ(d.Minutes(), 30);
    EXPECT_EQ(d.Seconds(), 15);
    EXPECT_DOUBLE_EQ(d.TotalHours(), 26 + 30 / 60.0 + 15 / 3600.0);
    // The parts of a negative span each carry the sign and round toward zero, so this is -1 day
    // and -2 hours, not -2 days and +21 hours.
    const TimeSpan back = -d;
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -2);
    EXPECT_EQ(back.Seconds(), -15);
    EXPECT_EQ(Local("1/1/2026 11:00:00 PM") + d, Local("1/3/2026 1:30:15 AM"));
}

TEST_F(DateTimeTest, ArithmeticPastTheCalendarIsClampedAndLogged) {
    const DateTime last = Local("12/31/9999 11:59:59 PM");
    EXPECT_EQ((last + TimeSpan(TimeSpan::kTicksPerDay)).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ((Local("1/1/0001 12:00:00 AM") - TimeSpan(1)).Ticks(), 0);
    // These two spans would overflow 64-bit arithmetic itself: the sum exceeds the largest value,
    // and the smallest value has no positive counterpart to subtract by.
    EXPECT_EQ((last + TimeSpan(std::numeric_limits<std::int64_t>::max())).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ((last - TimeSpan(std::numeric_limits<std::int64_t>::min())).Ticks(), DateTime::kMaxTicks);
    EXPECT_TRUE(Log::Contains("outside the calendar"));
}

// Rounding happens before the split into parts. 59.9996 s is 59,999.6 ms, which becomes 60,000 ms
// and so 1 minute and 0 seconds; half a millisecond rounds up to 1.
TEST(TimeSpan, FromSecondsRoundsToWholeMilliseconds) {
    engine::testing::World world;
    struct Case {
        double seconds;
        int minutes, secs, millis;
    };
    for (Case c : {Case{75.5, 1, 15, 500}, Case{0.0004, 0, 0, 0}, Case{0.0005, 0, 0, 1},
                   Case{59.9996, 1, 0, 0}, Case{-90.25, -1, -30, -250}}) {
        SCOPED_TRACE(c.seconds);
        const TimeSpan t = TimeSpan::FromSeconds(c.seconds);
        EXPECT_EQ(t.Minutes(), c.minutes);
        EXPECT_EQ(t.Seconds(), c.secs);
        EXPECT_EQ(t.Milliseconds(), c.millis);
    }
    // NaN becomes zero, and huge values keep their sign instead of wrapping round.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")).Ticks(), 0);
    EXPECT_GT(TimeSpan::FromSeconds(1e300).Ticks(), 0);
    EXPECT_LT(TimeSpan::FromSeconds(-1e300).Ticks(), 0);
    // The count spans the whole test: one line for each of the three calls above and none for the
    // ordinary cases in the table.
    EXPECT_EQ(Log::Count("TimeSpan:"), 3);
}

}  // namespace
