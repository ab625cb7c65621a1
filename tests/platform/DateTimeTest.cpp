#include "platform/DateTime.h"
#include "platform/RegionalSettings.h"
#include "tests/support/TestDates.h"

#include <gtest/gtest.h>

namespace {

TEST(DateTime, DayCountsFollowTheEpoch) {
    EXPECT_EQ(Date(1899, 12, 30), 0.0);
    EXPECT_EQ(Date(1997, 12, 8), 35772.0);
    EXPECT_EQ(Date(1900, 1, 1), 2.0);
    const TDateParts parts = DecodeDate(35772.75);
    EXPECT_EQ(parts.Year, 1997);
    EXPECT_EQ(parts.Month, 12);
    EXPECT_EQ(parts.Day, 8);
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
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, value));
}

TEST(DateTime, WeekdaysCountFromSunday) {
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 10)), 1); // Sunday
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 4)), 2);  // Monday
    EXPECT_EQ(DayOfWeek(Date(2024, 3, 9)), 7);  // Saturday
    EXPECT_EQ(DayOfWeek(Date(1899, 12, 30)), 7);
}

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
    Regional() = TRegionalSettings{};
}

} // namespace
