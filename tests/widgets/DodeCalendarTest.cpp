/*
 * Tests TDodeCalendar, a six-week month grid that starts on Sunday, and TDodeNavigator, the button
 * bar bound to one. The fixture shows a 198 by 110 calendar on 15 March 1996. The tests check
 * which days the grid shows and where, OnChange and OnDblClick, keyboard moves with their
 * month-end and range limits, and the navigator's buttons. Dates are compared through Text, which
 * prints only the day.
 */
#include "widgets/DodeCalendar.h"
#include "widgets/DodeNavigator.h"

#include "platform/Clock.h"
#include "tests/support/TestDates.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string Text(TDateTime value) {
    return FormatDateTime("yyyy-mm-dd", value);
}

class DodeCalendarTest : public ::testing::Test {
protected:
    void SetUp() override {
        Calendar.setGeometry(0, 0, 198, 110);
        Calendar.SetDate(Date(1996, 3, 15));
        Calendar.show();
    }

    TDodeCalendar Calendar;
};

TEST_F(DodeCalendarTest, SettingTheDateShowsItsMonthWithSundayFirst) {
    Calendar.SetDate(Date(1996, 3, 15) + 0.75); // the time of day is dropped
    EXPECT_EQ(Calendar.Date(), Date(1996, 3, 15));
    // 1 March 1996 was a Friday: the grid starts on the Sunday before.
    EXPECT_EQ(Text(Calendar.FirstShownDay()), "1996-02-25");
    // A month that starts on a Sunday starts the grid itself.
    Calendar.SetDate(Date(1996, 9, 20));
    EXPECT_EQ(Text(Calendar.FirstShownDay()), "1996-09-01");
    // 31 August comes before the grid's first day, so it has no rectangle.
    EXPECT_FALSE(Calendar.DayRect(Date(1996, 8, 31)).isValid());
    // Six weeks always hold the whole month: 31 days starting on a Saturday.
    Calendar.SetDate(Date(2026, 8, 1));
    // 1 August 2026 is a Saturday, so the grid starts on 26 July and its 42 days reach 5
    // September; 31 August is the 37th.
    EXPECT_TRUE(Calendar.DayRect(Date(2026, 8, 31)).isValid());
}

TEST_F(DodeCalendarTest, DayNamesHeadTheirColumns) {
    const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < TDodeCalendar::DaysPerWeek; ++column) {
        EXPECT_STREQ(TDodeCalendar::DayName(column), names[column]);
        // 3 March 1996 was a Sunday.
        const QRect day = Calendar.DayRect(Date(1996, 3, 3) + column);
        EXPECT_EQ(day.left(), Calendar.TitleRect(column).left());
        EXPECT_EQ(day.width(), Calendar.TitleRect(column).width());
        // 198 pixels across seven columns leave room for at least 27 each.
        EXPECT_GE(day.width(), 27);
    }
}

TEST_F(DodeCalendarTest, RowsHaveTheirHeightsAndFitTheGrid) {
    EXPECT_EQ(Calendar.TitleRect(0).height(), 11);
    const QRect first = Calendar.DayRect(Calendar.FirstShownDay());
    // The last of the 42 days is the bottom-right cell; with a title row 11 high and rows of 15,
    // the six rows need at least 101 of the 110 pixels.
    const QRect last = Calendar.DayRect(Calendar.FirstShownDay() + 41);
    EXPECT_EQ(first.height(), 15);
    EXPECT_GT(first.top(), Calendar.TitleRect(0).bottom());
    EXPECT_LE(last.bottom(), Calendar.height() - 2);
    EXPECT_LE(last.right(), Calendar.width() - 2);
}

TEST_F(DodeCalendarTest, OnChangeOnlyWhenTheDayChanges) {
    QSignalSpy changed(&Calendar, &TDodeCalendar::OnChange);
    // Half a day later on the same date is still the same day, so no signal is emitted.
    Calendar.SetDate(Date(1996, 3, 15) + 0.5);
    EXPECT_EQ(changed.count(), 0);
    Calendar.SetDate(Date(1996, 3, 16));
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DodeCalendarTest, AClickSelectsADayAndADoubleClickReportsIt) {
    QSignalSpy changed(&Calendar, &TDodeCalendar::OnChange);
    QSignalSpy doubled(&Calendar, &TDodeCalendar::OnDblClick);
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, Calendar.DayRect(Date(1996, 3, 20)).center());
    EXPECT_EQ(Text(Calendar.Date()), "1996-03-20");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(doubled.count(), 0);
    // A greyed day of the next month moves the grid there.
    QTest::mouseClick(&Calendar, Qt::LeftButton, {}, Calendar.DayRect(Date(1996, 4, 2)).center());
    EXPECT_EQ(Text(Calendar.Date()), "1996-04-02");
    EXPECT_EQ(Text(Calendar.FirstShownDay()), "1996-03-31");

    // A double click selects the day as a single click does, and also emits OnDblClick.
    QTest::mouseDClick(&Calendar, Qt::LeftButton, {}, Calendar.DayRect(Date(1996, 4, 10)).center());
    EXPECT_EQ(Text(Calendar.Date()), "1996-04-10");
    EXPECT_EQ(doubled.count(), 1);
    // The title row is not a day.
    QTest::mouseDClick(&Calendar, Qt::LeftButton, {}, Calendar.TitleRect(3).center());
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(Text(Calendar.Date()), "1996-04-10");
}

struct TKeyCase {
    TDateTime Start;
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Expected;
};

TEST_F(DodeCalendarTest, KeysMoveTheSelection) {
    // Left and Right move a day, Up and Down a week, and PageUp and PageDown a month, or a year
    // with Control; the day is kept unless the target month is shorter, as when 31 March goes to
    // 29 February. Home and End go to the month's first and last days, and a move past 9999-12 or
    // before 0001-01 leaves the date as it was.
    const TKeyCase cases[] = {
        {Date(1996, 3, 15), Qt::Key_Left, Qt::NoModifier, "1996-03-14"},
        {Date(1996, 3, 1), Qt::Key_Left, Qt::NoModifier, "1996-02-29"},
        {Date(1996, 12, 31), Qt::Key_Right, Qt::NoModifier, "1997-01-01"},
        {Date(1996, 3, 15), Qt::Key_Up, Qt::NoModifier, "1996-03-08"},
        {Date(1996, 3, 29), Qt::Key_Down, Qt::NoModifier, "1996-04-05"},
        {Date(1996, 3, 31), Qt::Key_PageUp, Qt::NoModifier, "1996-02-29"},
        {Date(1996, 1, 15), Qt::Key_PageUp, Qt::NoModifier, "1995-12-15"},
        {Date(1997, 1, 31), Qt::Key_PageDown, Qt::NoModifier, "1997-02-28"},
        {Date(1996, 12, 15), Qt::Key_PageDown, Qt::NoModifier, "1997-01-15"},
        {Date(1996, 2, 29), Qt::Key_PageUp, Qt::ControlModifier, "1995-02-28"},
        {Date(1996, 2, 29), Qt::Key_PageDown, Qt::ControlModifier, "1997-02-28"},
        {Date(1996, 3, 15), Qt::Key_Home, Qt::NoModifier, "1996-03-01"},
        {Date(1996, 2, 15), Qt::Key_End, Qt::NoModifier, "1996-02-29"},
        {Date(9999, 12, 15), Qt::Key_PageDown, Qt::ControlModifier, "9999-12-15"},
        {Date(9999, 12, 15), Qt::Key_PageDown, Qt::NoModifier, "9999-12-15"},
        {Date(1, 1, 15), Qt::Key_PageUp, Qt::NoModifier, "0001-01-15"},
    };
    for (const TKeyCase& c : cases) {
        Calendar.SetDate(c.Start);
        QTest::keyClick(&Calendar, c.Key, c.Modifiers);
        EXPECT_EQ(Text(Calendar.Date()), c.Expected)
            << "from " << Text(c.Start) << " key " << c.Key;
    }
}

TEST(DodeNavigatorTest, ButtonsMoveTheBoundGrid) {
    // Today takes its date from this fixed clock, 4 July 2026; the clock is released at the end of
    // the test.
    Clock::SetFixed(Date(2026, 7, 4) + 0.4);
    TDodeCalendar calendar;
    TDodeNavigator navigator;
    navigator.setGeometry(0, 0, 145, 21);
    navigator.SetCalendar(&calendar);
    navigator.show();
    struct TCase {
        TDodeNavigator::TNavButton Button;
        const char* Expected;
    };
    using B = TDodeNavigator::TNavButton;
    const TCase cases[] = {
        {B::PriorYear, "1995-02-28"}, {B::PriorMonth, "1996-01-29"}, {B::NextMonth, "1996-03-29"},
        {B::NextYear, "1997-02-28"},  {B::Today, "2026-07-04"},
    };
    for (const TCase& c : cases) {
        // Each case starts from 29 February 1996: the year buttons land on 28 February, and the
        // month buttons keep the 29th.
        calendar.SetDate(Date(1996, 2, 29));
        const QRect area = navigator.ButtonRect(c.Button);
        EXPECT_TRUE(navigator.rect().contains(area)) << static_cast<int>(c.Button);
        QTest::mouseClick(&navigator, Qt::LeftButton, {}, area.center());
        EXPECT_EQ(Text(calendar.Date()), c.Expected) << static_cast<int>(c.Button);
    }
    // A press that leaves the button before the release does nothing.
    calendar.SetDate(Date(1996, 2, 29));
    // The release lands on Today, not on NextYear where the press began, so neither button acts.
    QTest::mousePress(&navigator, Qt::LeftButton, {}, navigator.ButtonRect(B::NextYear).center());
    QTest::mouseRelease(&navigator, Qt::LeftButton, {}, navigator.ButtonRect(B::Today).center());
    EXPECT_EQ(Text(calendar.Date()), "1996-02-29");
    Clock::SetFixed(std::nullopt);
}

TEST(DodeNavigatorTest, AnUnboundOrOrphanedBarDoesNothing) {
    TDodeNavigator navigator;
    // With no calendar bound, Press has nothing to move.
    navigator.Press(TDodeNavigator::TNavButton::NextYear);
    auto* calendar = new TDodeCalendar;
    navigator.SetCalendar(calendar);
    delete calendar;
    // Deleting the bound calendar leaves the navigator with none, so the later Press again has
    // nothing to act on; the test passes by running to its end.
    EXPECT_EQ(navigator.Calendar(), nullptr);
    navigator.Press(TDodeNavigator::TNavButton::NextYear);
}

} // namespace
