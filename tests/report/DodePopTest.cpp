/*
 * Tests TDodePopup, which shows a modal TkcPopup calendar aligned to a source widget and whose
 * Execute returns whether a day was picked, keeping that day as its Date. The fixture gives it a
 * line edit in a shown host window as its align source, a screen bottom the test controls and a
 * starting date. Execute runs the popup through RunWithModal, so each test's action works the open
 * window and must close it, by a pick or otherwise.
 */
#include "report/DodePop.h"

#include "platform/Clock.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestDates.h"
#include "widgets/DodeCalendar.h"
#include "widgets/DodeNavigator.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Comparing formatted text makes a failure show a readable date instead of a day count.
std::string Text(TDateTime value) {
    return FormatDateTime("yyyy-mm-dd", value);
}

// A host window with a date field where the entry dialog has its from-date, and a popup
// aligned to that field on a screen whose bottom the test chooses.
class DodePopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Host.setGeometry(100, 50, 345, 320);
        Field = new QLineEdit(&Host);
        Field->setGeometry(75, 180, 97, 21);
        Host.show();
        Popup.SetAlignSource(Field);
        Popup.SetScreenBottom([this](const QWidget&) { return ScreenBottom; });
        // Most tests expect this day in the window's title and calendar, and expect a cancel to
        // leave it.
        Popup.SetDate(Date(1996, 3, 15));
    }

    // Runs Execute while action works the open window.
    bool Execute(const std::function<void(TkcPopup&)>& action) {
        bool result = false;
        // The trigger blocks inside Popup.Execute until the window closes, and the action runs on
        // the open window meanwhile. A watchdog firing means the action left the window open.
        const TModalRun run = RunWithModal<TkcPopup>([&] { result = Popup.Execute(); }, action);
        EXPECT_TRUE(run.Acted) << "the window never opened";
        EXPECT_FALSE(run.WatchdogFired) << "the window stayed open";
        return result;
    }

    QPoint FieldTopLeft() const { return Field->mapToGlobal(QPoint(0, 0)); }

    QWidget Host;
    QLineEdit* Field = nullptr;
    TDodePopup Popup;
    int ScreenBottom = 768;
};

TEST_F(DodePopTest, OpensLaidOutOnItsDate) {
    Popup.SetShowHint(false);
    const bool picked = Execute([](TkcPopup& window) {
        EXPECT_EQ(window.size(), QSize(202, 136));
        EXPECT_EQ(window.DodeCalendar1()->geometry(), QRect(2, 1, 198, 110));
        EXPECT_EQ(window.SpeedButton1()->geometry(), QRect(2, 113, 23, 21));
        EXPECT_EQ(window.DodeNavigator1()->geometry(), QRect(29, 113, 145, 21));
        EXPECT_EQ(window.SpeedButton2()->geometry(), QRect(177, 112, 23, 22));
        EXPECT_EQ(window.SpeedButton1()->toolTip(), "Select Date");
        EXPECT_EQ(window.SpeedButton2()->toolTip(), "Cancel Selection");
        EXPECT_EQ(window.DodeNavigator1()->TodayText(), "Today");
        EXPECT_EQ(window.DodeNavigator1()->Calendar(), window.DodeCalendar1());
        EXPECT_FALSE(window.DodeNavigator1()->ShowHint());
        EXPECT_EQ(Text(window.DodeCalendar1()->Date()), "1996-03-15");
        EXPECT_EQ(window.windowTitle(), "March 15, 1996");
        // PopupDate stays 0 while nothing has been picked; the title follows the selected day.
        EXPECT_EQ(window.PopupDate(), 0);
        // The window may be shown a moment before it is activated.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QApplication::focusWidget() == window.DodeCalendar1(); }, 1000));
        window.close();
    });
    EXPECT_FALSE(picked);
}

TEST_F(DodePopTest, ANewPopupOpensOnToday) {
    Clock::SetFixed(Date(2026, 7, 4) + 0.6);
    TDodePopup popup;
    Clock::SetFixed(std::nullopt);
    EXPECT_EQ(Text(popup.Date()), "2026-07-04");
    EXPECT_EQ(popup.Date(), Date(2026, 7, 4));
    EXPECT_TRUE(popup.ShowHint());
    EXPECT_EQ(popup.AlignSource(), nullptr);
}

TEST_F(DodePopTest, OpensUnderTheFieldOrAboveItNearTheBottomOfTheScreen) {
    const int fieldTop = FieldTopLeft().y();
    const int fieldBottom = fieldTop + Field->height();
    // The window's height counts its frame, which exists only once the window is shown.
    int height = 0;
    // A first opening measures the framed height, which the placement cases are built from.
    Execute([&](TkcPopup& window) {
        height = window.frameGeometry().height();
        window.close();
    });
    EXPECT_GE(height, 136);
    struct TCase {
        int ScreenBottom;
        bool Above;
    };
    // The window goes under the field while fieldBottom + height still fits above the screen
    // bottom. One pixel less moves it above the field.
    const TCase cases[] = {
        {768, false},
        {fieldBottom + height, false}, // the window just fits
        {fieldBottom + height - 1, true},
        {fieldBottom + 20, true},
    };
    for (const TCase& c : cases) {
        ScreenBottom = c.ScreenBottom;
        Execute([&](TkcPopup& window) {
            const QRect frame = window.frameGeometry();
            EXPECT_EQ(frame.left(), FieldTopLeft().x()) << c.ScreenBottom;
            if (c.Above)
                EXPECT_EQ(frame.bottom() + 1 + 2, fieldTop) << c.ScreenBottom;
            else
                EXPECT_EQ(frame.top(), fieldBottom) << c.ScreenBottom;
            window.close();
        });
    }
}

TEST_F(DodePopTest, WithoutItsFieldThePopupStillOpens) {
    // Deleting the field clears the popup's align source, and Execute must still open the window
    // without one.
    delete Field;
    Field = nullptr;
    EXPECT_EQ(Popup.AlignSource(), nullptr);
    EXPECT_FALSE(Execute([](TkcPopup& window) { window.close(); }));
}

TEST_F(DodePopTest, ASingleClickMovesTheSelectionAndADoubleClickPicks) {
    // A single click only moves the selection and the title, keeping the window open with nothing
    // picked; the double-click picks and closes.
    const bool picked = Execute([](TkcPopup& window) {
        TDodeCalendar& calendar = *window.DodeCalendar1();
        QTest::mouseClick(&calendar, Qt::LeftButton, {},
                          calendar.DayRect(Date(1996, 3, 20)).center());
        EXPECT_EQ(window.windowTitle(), "March 20, 1996");
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.PopupDate(), 0);
        QTest::mouseDClick(&calendar, Qt::LeftButton, {},
                           calendar.DayRect(Date(1996, 3, 22)).center());
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(Text(Popup.Date()), "1996-03-22");
}

TEST_F(DodePopTest, TheCheckMarkPicksWhatTheNavigatorReached) {
    const bool picked = Execute([](TkcPopup& window) {
        // From 15 March 1996, NextMonth reaches 15 April and NextYear reaches 15 April 1997, which
        // the check mark then picks.
        window.DodeNavigator1()->Press(TDodeNavigator::TNavButton::NextMonth);
        window.DodeNavigator1()->Press(TDodeNavigator::TNavButton::NextYear);
        EXPECT_EQ(window.windowTitle(), "April 15, 1997");
        QTest::mouseClick(window.SpeedButton1(), Qt::LeftButton);
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(Text(Popup.Date()), "1997-04-15");
}

TEST_F(DodePopTest, EnterPicksTheSelectedDay) {
    const bool picked = Execute([](TkcPopup& window) {
        QTest::keyClick(window.DodeCalendar1(), Qt::Key_Right);
        QTest::keyClick(window.DodeCalendar1(), Qt::Key_Return);
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(Text(Popup.Date()), "1996-03-16");
}

TEST_F(DodePopTest, EveryWayOfClosingWithoutAPickCancels) {
    const std::function<void(TkcPopup&)> closers[] = {
        [](TkcPopup& window) { QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton); },
        [](TkcPopup& window) { window.close(); }, // the close box
        [](TkcPopup& window) { QTest::keyClick(window.DodeCalendar1(), Qt::Key_Escape); },
    };
    for (const auto& close : closers) {
        const bool picked = Execute([&](TkcPopup& window) {
            // The selection is moved first, so each closer has to drop a move and restore the
            // starting date.
            QTest::keyClick(window.DodeCalendar1(), Qt::Key_PageDown);
            close(window);
        });
        EXPECT_FALSE(picked);
        EXPECT_EQ(Text(Popup.Date()), "1996-03-15");
    }
}

TEST_F(DodePopTest, PickingTheFirstDayOfTheCalendarIsStillAPick) {
    // Day 0 is a valid pick, so a pick shows in Execute's result, not in a non-zero date.
    Popup.SetDate(0);
    const bool picked = Execute([](TkcPopup& window) {
        EXPECT_EQ(window.windowTitle(), "December 30, 1899");
        QTest::mouseClick(window.SpeedButton1(), Qt::LeftButton);
    });
    EXPECT_TRUE(picked);
    EXPECT_EQ(Popup.Date(), 0);
}

} // namespace
