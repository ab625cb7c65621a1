/*
 * Tests the day-count date type, where day 0 is 30 December 1899 and the fraction is the time of
 * day, so 35772.75 is 8 December 1997 at 18:00. It covers encoding and decoding, refusing
 * impossible dates, weekday numbers counted from Sunday as 1, and the pattern letters of
 * FormatDateTime and of a pre-read TDateTimeFormat. Formatting takes the date and time separators
 * from the shared Regional() settings at the moment it formats. Tests that change them therefore
 * reset Regional() to a default TRegionalSettings, so later tests see the usual separators.
 */
#include "platform/DateTime.h"
#include "platform/RegionalSettings.h"
#include "tests/support/TestDates.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, DayCountsFollowTheEpoch) {
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(1997, 12, 8), 35772.0);
    // 31 December 1899 is day 1, so 1 January 1900 is day 2.
    EXPECT_EQ(Date(1900, 1, 1), 2.0);
    const TDateParts parts = DecodeDate(35772.75);
    EXPECT_EQ(parts.Year, 1997);
    EXPECT_EQ(parts.Month, 12);
    EXPECT_EQ(parts.Day, 8);
    // 0.75 of a 24-hour day is 18 hours, with nothing left over for minutes.
    const TTimeParts time = DecodeTime(35772.75);
    EXPECT_EQ(time.Hour, 18);
    EXPECT_EQ(time.Minute, 0);
}

TEST(DateTime, RefusesDatesThatDoNotExist) {
    TDateTime value = 0;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, value));
    EXPECT_TRUE(TryEncodeDate(2024, 2, 29, value));
    EXPECT_FALSE(TryEncodeDate(2024, 13, 1, value));
    EXPECT_FALSE(TryEncodeDate(2024, 4, 31, value));
    // Year 0 is refused, while year 1 still encodes, as a case further down shows.
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
}

TEST(DateTime, WeekdaysCountFromSunday) {
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 10)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 4)), 2);  // Monday
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 9)), 7);  // Saturday
    // Day 0 falls on a Saturday, so it is weekday 7.
    EXPECT_EQ(DayOfWeek(Date(1899, 12, 30)), 7);
}

// "/" and ":" in a pattern stand for the regional separators, while other text such as ", " stays
// as written. An "mm" right after an hour is read as minutes, so "hh:mm:ss" gives 07:04:09 rather
// than the month.
TEST(DateTime, FormatsWithRegionalSeparators) {
    const TDateTime moment = Date(2026, 3, 5) + EncodeTime(7, 4, 9);
    struct Case {
        char dateSep, timeSep;
        const char* format;
        const char* expected;
    } cases[] = {
        {'/', ':', "mm/dd/yyyy", "03/05/2026"},
        {'-', '.', "mm/dd/yyyy", "03-05-2026"},
        {'/', ':', "M/d/yyyy", "3/5/2026"},
        {'/', ':', "hh:mm:ss", "07:04:09"},
        {'-', '.', "hh:mm:ss", "07.04.09"},
        {'/', ':', "mmmm d, yyyy", "March 5, 2026"},
        {'/', ':', "mm/dd/yy", "03/05/26"},
        {'/', ':', "h:nn", "7:04"},
        {'/', ':', "ddd dddd d/m h:n:s.zzz z", "Thu Thursday 5/3 7:4:9.000 0"},
    };
    for (const Case& c : cases) {
        Regional().DateSeparator = c.dateSep;
        Regional().TimeSeparator = c.timeSep;
        EXPECT_EQ(FormatDateTime(c.format, moment), c.expected) << c.format;
    }
    // EXPECT failures do not leave the loop early, so this reset always runs.
    Regional() = TRegionalSettings{};
}

// "yyyy" pads to four digits (year 1 gives 0001) and "yy" to two (2000 gives 00). Single letters
// and "z" are not padded, so 6 ms gives 6, while "zzz" gives 006. Text in double or single quotes
// is copied as it stands.
TEST(DateTime, PadsEveryPartToItsWidth) {
    struct Case {
        TDateTime moment;
        const char* format;
        const char* expected;
    } cases[] = {
        {Date(1, 1, 1), "yyyy-mm-dd hh:nn:ss.zzz", "0001-01-01 00:00:00.000"},
        {Date(9999, 12, 31) + EncodeTime(23, 59, 59, 999), "yyyy-mm-dd hh:nn:ss.zzz",
         "9999-12-31 23:59:59.999"},
        {Date(2000, 10, 20) + EncodeTime(10, 30, 45, 50), "yy m d h n s z", "00 10 20 10 30 45 50"},
        {Date(2009, 1, 2) + EncodeTime(3, 4, 5, 6), "yy m d h n s z", "09 1 2 3 4 5 6"},
        {Date(2009, 1, 2) + EncodeTime(3, 4, 5, 6), "\"y\"yyyy 'at' hh", "y2009 at 03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.moment), c.expected) << c.format;
}

// A pattern read once serves every later value, with the separators of the moment.
TEST(DateTime, APatternReadOnceFormatsEveryValue) {
    // The pattern is read once here, but the separators are looked up again on each Format call,
    // as the third call shows.
    const TDateTimeFormat format("mm/dd/yyyy hh:nn 'at' ddd");
    EXPECT_EQ(format.Format(Date(2026, 3, 5) + EncodeTime(7, 4, 9)), "03/05/2026 07:04 at Thu");
    EXPECT_EQ(format.Format(Date(1999, 12, 31) + EncodeTime(23, 59, 0)), "12/31/1999 23:59 at Fri");
    Regional().DateSeparator = '-';
    Regional().TimeSeparator = '.';
    EXPECT_EQ(format.Format(Date(2026, 3, 5)), "03-05-2026 00.00 at Thu");
    Regional() = TRegionalSettings{};
}

} // namespace
