/*
 * Tests the date helpers. ParseDate reads short dates following the regional short date format and
 * separator, and returns 0 when a text is not a valid date. ParseIsoDate reads only the strict
 * yyyy-mm-dd form under any regional settings. The week and month helpers find period bounds. The
 * parse fixture fixes the clock, and so the current year, and restores the regional settings,
 * which UseFormat changes globally.
 */
#include "config/DateHelpers.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "tests/support/TestDates.h"

#include <gtest/gtest.h>

namespace {

// Fixes today at 15 June 2031 so "the current year" is distinct from every year in the
// cases, and restores the default regional settings afterwards.
class ParseDateTest : public ::testing::Test {
protected:
    // The quarter-day time part of the fixed now does not show up in the parsed dates, which the
    // cases compare with midnight values.
    void SetUp() override { Clock::SetFixed(Date(2031, 6, 15) + 0.25); }
    void TearDown() override {
        Clock::SetFixed(std::nullopt);
        Regional() = TRegionalSettings{};
    }
    void UseFormat(const char* format, char separator) {
        Regional().ShortDateFormat = format;
        Regional().DateSeparator = separator;
    }
};

struct TParseCase {
    const char* Text;
    TDateTime Expected;
};

TEST_F(ParseDateTest, MonthDayYearWithSlash) {
    UseFormat("M/d/yyyy", '/');
    // Two-digit years pivot: 00 to 49 become 20xx and 50 or more become 19xx, so "1/5/49" is 2049
    // and "1/5/50" is 1950. A one-digit "7" counts as 07. Without a year the fixed current year,
    // 2031, is used. Spaces around the parts are allowed; bad days, months, extra parts or
    // trailing characters give 0.
    const TParseCase cases[] = {
        {"2/29/00", Date(2000, 2, 29)},
        {"1/5/49", Date(2049, 1, 5)},
        {"1/5/50", Date(1950, 1, 5)},
        {"1/5/2050", Date(2050, 1, 5)},
        {"12/8/1997", 35772.0},
        {"03/07/2026", Date(2026, 3, 7)},
        {"1/5", Date(2031, 1, 5)},
        {"1/5/7", Date(2007, 1, 5)},
        {" 1/5/ 24 ", Date(2024, 1, 5)},
        {"1/5/1907", Date(1907, 1, 5)},
        {"1/5/0049", Date(49, 1, 5)}, // four characters keep the year as written
        {"2/30/2024", 0},
        {"2/29/2023", 0},
        {"2/29", 0}, // 2031 is no leap year
        {"13/1/2024", 0},
        {"abc", 0},
        {"", 0},
        {"1", 0},
        {"1/5/", 0},
        {"1/5/2024/3", 0},
        {"1-5-2024", 0}, // not the regional separator
        {"1/5/2024x", 0},
        {"1/5/20241", 0},
    };
    for (const TParseCase& c : cases)
        EXPECT_EQ(ParseDate(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST_F(ParseDateTest, YearMonthDayWithDash) {
    // The slash in the format stands for the regional separator, so here the parts are separated
    // by dashes and the year comes first. A four-digit year is still accepted although the format
    // says yy, while slashes are rejected.
    UseFormat("yy/M/d", '-');
    const TParseCase cases[] = {
        {"07-3-4", Date(2007, 3, 4)},
        {"3-4", Date(2031, 3, 4)},
        {"1997-12-8", 35772.0},
        {"99-12-31", Date(1999, 12, 31)},
        {"07/3/4", 0},
        {"07-2-30", 0},
    };
    for (const TParseCase& c : cases)
        EXPECT_EQ(ParseDate(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST_F(ParseDateTest, DayMonthYearWithDot) {
    // Day first: "8.12.97" is 8 December 1997, and "4.3" is 4 March of the current year. April has
    // no 31st, so that case gives 0.
    UseFormat("dd/MM/yyyy", '.');
    EXPECT_EQ(ParseDate("8.12.1997"), 35772.0);
    EXPECT_EQ(ParseDate("8.12.97"), 35772.0);
    EXPECT_EQ(ParseDate("4.3"), Date(2031, 3, 4));
    EXPECT_EQ(ParseDate("31.4.2024"), 0);
}

TEST_F(ParseDateTest, FormatWithoutALeadingDateLetterReadsNothing) {
    // The year's place cannot be told from the format, so no text is a date.
    UseFormat("'x' M/d/yyyy", '/');
    EXPECT_EQ(ParseDate("1/5/2024"), 0);
}

TEST_F(ParseDateTest, IsoDatesReadTheSameUnderEveryRegionalFormat) {
    // Each case requires four year digits, two month digits and two day digits with dashes and
    // nothing after them; a regional-order date such as "11/30/2026" gives 0.
    const TParseCase cases[] = {
        {"2026-11-30", Date(2026, 11, 30)},
        {"2024-02-29", Date(2024, 2, 29)},
        {"0049-01-05", Date(49, 1, 5)},
        {"2023-02-29", 0},
        {"2026-13-01", 0},
        {"2026-00-10", 0},
        {"2026-1-30", 0}, // the month and the day have two digits
        {"26-11-30", 0},
        {"2026/11/30", 0},
        {"2026-11-30 ", 0},
        {"2026-11-3x", 0},
        {"11/30/2026", 0},
        {"", 0},
    };
    // The settings include a dash regional separator with a day-first format, and ParseIsoDate
    // still reads only year-month-day.
    for (const auto& [format, separator] :
         {std::pair{"M/d/yyyy", '/'}, std::pair{"M/d/yyyy", '.'}, std::pair{"dd/MM/yyyy", '-'}}) {
        UseFormat(format, separator);
        for (const TParseCase& c : cases)
            EXPECT_EQ(ParseIsoDate(c.Text), c.Expected) << '"' << c.Text << "\" under " << format;
    }
}

struct TWeekCase {
    TDateTime Day;
    TDateTime Start;
    TDateTime End;
};

// Weeks run Monday to Sunday: Sunday 10 March 2024 belongs to 4 to 10 March, and 29 February 2024
// to 26 February to 3 March.
TEST(WeekHelpers, WeeksRunMondayToSundayAndKeepTheTime) {
    const TWeekCase cases[] = {
        {Date(2024, 3, 10), Date(2024, 3, 4), Date(2024, 3, 10)}, // Sunday
        {Date(2024, 3, 4), Date(2024, 3, 4), Date(2024, 3, 10)},  // Monday
        {Date(2024, 3, 9), Date(2024, 3, 4), Date(2024, 3, 10)},  // Saturday
        {Date(2024, 2, 29), Date(2024, 2, 26), Date(2024, 3, 3)}, // across a month
        {Date(2024, 1, 1), Date(2024, 1, 1), Date(2024, 1, 7)},
        {Date(2023, 12, 31), Date(2023, 12, 25), Date(2023, 12, 31)},
    };
    for (const TWeekCase& c : cases) {
        EXPECT_EQ(StartOfWeek(c.Day), c.Start) << c.Day;
        EXPECT_EQ(EndOfWeek(c.Day), c.End) << c.Day;
        // These two helpers keep the time of day, unlike the month helpers; DOUBLE_EQ allows for
        // rounding when the 0.75 fraction is added.
        EXPECT_DOUBLE_EQ(StartOfWeek(c.Day + 0.75), c.Start + 0.75) << c.Day;
        EXPECT_DOUBLE_EQ(EndOfWeek(c.Day + 0.75), c.End + 0.75) << c.Day;
    }
}

struct TMonthCase {
    TDateTime Day;
    TDateTime Start;
    TDateTime End;
    TDateTime SameDayLastMonth;
};

TEST(MonthHelpers, MonthBoundsAndTheSameDayLastMonth) {
    // SameDayLastMonth clamps to the end of a shorter month: 31 March goes to 29 February in 2024
    // and to 28 February in 2023, and 31 May goes to 30 April. 30 April goes to 30 March, not to
    // the end of March, and January goes to December of the previous year.
    const TMonthCase cases[] = {
        {Date(2024, 2, 10), Date(2024, 2, 1), Date(2024, 2, 29), Date(2024, 1, 10)},
        {Date(2023, 2, 10), Date(2023, 2, 1), Date(2023, 2, 28), Date(2023, 1, 10)},
        {Date(2024, 12, 5), Date(2024, 12, 1), Date(2024, 12, 31), Date(2024, 11, 5)},
        {Date(2024, 3, 31), Date(2024, 3, 1), Date(2024, 3, 31), Date(2024, 2, 29)},
        {Date(2023, 3, 31), Date(2023, 3, 1), Date(2023, 3, 31), Date(2023, 2, 28)},
        {Date(2024, 1, 15), Date(2024, 1, 1), Date(2024, 1, 31), Date(2023, 12, 15)},
        {Date(2024, 5, 31), Date(2024, 5, 1), Date(2024, 5, 31), Date(2024, 4, 30)},
        {Date(2024, 4, 30), Date(2024, 4, 1), Date(2024, 4, 30), Date(2024, 3, 30)},
    };
    for (const TMonthCase& c : cases) {
        // The time of day is dropped: all three answer at midnight.
        EXPECT_EQ(StartOfMonth(c.Day + 0.6), c.Start) << c.Day;
        EXPECT_EQ(EndOfMonth(c.Day + 0.6), c.End) << c.Day;
        EXPECT_EQ(SameDayLastMonth(c.Day + 0.6), c.SameDayLastMonth) << c.Day;
    }
}

} // namespace
