/*
 * Drives a TtlsDateDropDown date field through Qt's test tools: typing through its picture mask,
 * reading and writing its value, rewriting the text in full when the focus leaves, and opening its
 * TDodePopup calendar. The fixture puts the field and a second line edit in a shown, active window
 * while the clock is fixed, so "today" is known. The calendar window is modal, so WithCalendar
 * hands a trigger and an action to RunWithModal, which runs the action once a TkcPopup appears. It
 * reports whether that happened and whether a watchdog had to close the window.
 */
#include "report/DateDrop.h"

#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "report/DodePop.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestDates.h"
#include "widgets/DodeCalendar.h"

#include <QApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

const TDateTime Today = Date(2026, 3, 7);

// A window with the date field and a second control to move the focus to, on a fixed
// day (a quarter past three in the afternoon).
class DateDropTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(Today + 0.635);
        Host.setGeometry(100, 50, 345, 320);
        Field = new TtlsDateDropDown(&Host);
        Field->setGeometry(75, 180, 97, 21);
        Next = new QLineEdit(&Host);
        Next->setGeometry(75, 220, 97, 21);
        // A screen bottom far below the field keeps the calendar from flipping above it, so the
        // opening test can expect the window at the field's bottom edge.
        Field->Popup()->SetScreenBottom([](const QWidget&) { return 100000; });
        Host.show();
        // Keys and focus go only to the active window, so the test waits for activation before
        // focusing the field; the focus-leaving tests depend on this.
        QApplication::setActiveWindow(&Host);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Host));
        Field->setFocus();
    }
    void TearDown() override {
        Clock::SetFixed(std::nullopt);
        // One test changes the date separator; restoring default settings keeps that from leaking
        // into later tests.
        Regional() = TRegionalSettings{};
    }

    // Types into an emptied field, as the user does, through the field's mask.
    void Type(const std::string& keys) {
        // Select-all then Delete empties the field through its mask, as a user would, so every
        // case starts from empty text with the field focused.
        Field->setFocus();
        Field->selectAll();
        QTest::keyClick(Field, Qt::Key_Delete);
        QTest::keyClicks(Field, QString::fromStdString(keys));
    }

    // Runs trigger; when the calendar opens, action works it. Returns whether it opened.
    bool WithCalendar(const std::function<void()>& trigger,
                      const std::function<void(TkcPopup&)>& action) {
        const TModalRun run = RunWithModal<TkcPopup>(trigger, action);
        EXPECT_FALSE(run.WatchdogFired) << "the calendar stayed open";
        return run.Acted;
    }
    void PressButton() {
        QTest::mouseClick(Field->findChild<QToolButton*>("Button"), Qt::LeftButton);
    }

    QWidget Host;
    TtlsDateDropDown* Field = nullptr;
    QLineEdit* Next = nullptr;
};

TEST_F(DateDropTest, ANewFieldShowsTodayUnderTheDateMask) {
    EXPECT_EQ(Field->Text(), "3/7/2026");
    EXPECT_EQ(Field->Value(), Today);
    EXPECT_EQ(Field->PictureMask(), "#[#]/#[#]/##[##]");
    EXPECT_TRUE(Field->UsePictureMask());
    EXPECT_TRUE(Field->ShowButton());
    EXPECT_FALSE(Field->ReadOnly());
    EXPECT_EQ(Field->Popup()->parent(), Field);
    EXPECT_EQ(Field->Popup()->AlignSource(), Field);
    EXPECT_EQ(Field->Popup()->Date(), Today);

    // The popup goes with its field.
    QPointer<TDodePopup> popup = Field->Popup();
    // A QPointer becomes null when its object is destroyed, so this proves the field deletes its
    // popup along with itself.
    delete Field;
    EXPECT_TRUE(popup.isNull());
}

TEST_F(DateDropTest, TypingKeepsToTheMask) {
    const struct {
        const char* Keys;
        const char* Text;
    } cases[] = {
        {"3/5/07", "3/5/07"},
        {"12312007", "12/31/2007"}, // separators filled in
        {"a1b/c", "1/"},
        {"1//2", "1/2"},
        {"1/2/20071", "1/2/2007"},
        {"12/313", "12/31/3"},
        {"3-5-07", "35/07"},
        {" 3/5", "3/5"},
        {"", ""},
    };
    // The mask checks digit places, not dates: in "3-5-07" the dashes are dropped, 3 and 5 fill
    // the month's two places, a separator is filled in, and 07 becomes the day, giving "35/07". In
    // "1/2/20071" the fifth year digit finds no place and is refused.
    for (const auto& c : cases) {
        Type(c.Keys);
        EXPECT_EQ(Field->Text(), c.Text) << "typing " << c.Keys;
    }
}

TEST_F(DateDropTest, ValueReadsTheDateTheTextStandsFor) {
    const struct {
        const char* Text;
        TDateTime Value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"2/30/2024", 0},
        {"12/8/97", 35772.0},
        {"3/5/07", Date(2007, 3, 5)},
        {"3/5/1907", Date(1907, 3, 5)},
        {"1/5/50", Date(1950, 1, 5)},
        {"1/5", Date(2026, 1, 5)},
    };
    // Unreadable or impossible text reads as 0. A two-digit year is put in a century ("07" gives
    // 2007, "50" gives 1950), and text with no year takes the fixed clock's year.
    for (const auto& c : cases) {
        Field->SetText(c.Text);
        EXPECT_EQ(Field->Value(), c.Value) << c.Text;
    }
}

TEST_F(DateDropTest, WritingTheDateThePopupHoldsLeavesTypedTextAlone) {
    QSignalSpy changes(Field, &TComboEditDlg::OnChange);
    // A new date is written with a four-digit year and moves the popup's date too, with exactly
    // one OnChange.
    Field->SetValue(35772.0);
    EXPECT_EQ(Field->Text(), "12/8/1997");
    EXPECT_EQ(Field->Popup()->Date(), 35772.0);
    EXPECT_EQ(changes.count(), 1);

    Type("1/2/2003");
    Field->SetValue(35772.0); // the date the field last showed: nothing happens
    EXPECT_EQ(Field->Text(), "1/2/2003");
    // SetValue compares against the date it last wrote, not against the current text, so even
    // emptied text is left alone for that date.
    Field->SetText("");
    Field->SetValue(35772.0);
    EXPECT_EQ(Field->Text(), "");

    Field->SetValue(Date(2026, 12, 31) + 0.75); // a different date: shown, without its time
    EXPECT_EQ(Field->Text(), "12/31/2026");
    // The separator is read from Regional() each time the text is written, so the next write
    // already uses '-'.
    Regional().DateSeparator = '-';
    Field->SetValue(Date(2001, 2, 3));
    EXPECT_EQ(Field->Text(), "2-3-2001");
}

TEST_F(DateDropTest, LeavingTheFieldWritesItsDateInFull) {
    const struct {
        const char* Keys;
        const char* Text; // after the focus left
    } cases[] = {
        {"3/5/07", "3/5/2007"},      {"3/5/1907", "3/5/1907"},     {"12/8/97", "12/8/1997"},
        {"1/5/50", "1/5/1950"},      {"03/05/2007", "3/5/2007"},   {"1/2", "1/2/2026"},
        {"12/3", "12/3/2026"},       {"13/45/2007", "12/30/1899"}, // no such month: day 0
        {"2/30/2024", "12/30/1899"}, {"12/", "12/30/1899"},        {"", ""},
    };
    // On leaving, the text is read as Value reads it and written back with a four-digit year. Text
    // that reads as 0 comes back as day 0's date, not empty; only empty text stays empty.
    for (const auto& c : cases) {
        Type(c.Keys);
        QTest::keyClick(Field, Qt::Key_Tab);
        // The focus moves on whatever the text: no field holds it for a better date.
        EXPECT_EQ(QApplication::focusWidget(), Next) << c.Keys;
        EXPECT_EQ(Field->Text(), c.Text) << "typed " << c.Keys;
    }

    // Text the program wrote is rewritten the same way, and the rewrite is a change.
    Field->setFocus();
    // SetText runs while the field still has the focus, and the spy is attached after it, so the
    // one change counted is the rewrite made when the focus moves to Next.
    Field->SetText("not a date");
    QSignalSpy changes(Field, &TComboEditDlg::OnChange);
    Next->setFocus();
    EXPECT_EQ(Field->Text(), "12/30/1899");
    EXPECT_EQ(changes.count(), 1);
}

TEST_F(DateDropTest, AnotherWindowTakingTheFocusIsNotLeavingTheField) {
    // The rewrite follows the focus moving inside the host window, not the window losing
    // activation, so the two-digit year stays.
    Type("3/5/07");
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(Field->Text(), "3/5/07");
}

TEST_F(DateDropTest, TheButtonAndTheKeysOpenTheCalendarUnderTheFieldOnItsDate) {
    const std::function<void()> triggers[] = {
        [this] { PressButton(); },
        [this] { QTest::keyClick(Field, Qt::Key_F4); },
        [this] { QTest::keyClick(Field, Qt::Key_Down, Qt::AltModifier); },
        [this] { QTest::keyClick(Field, Qt::Key_Up, Qt::AltModifier); },
    };
    for (size_t i = 0; i < std::size(triggers); ++i) {
        // The text is typed afresh each round because every opening rewrites it with a four-digit
        // year, as the last check of the round expects.
        Type("11/9/89");
        const bool opened = WithCalendar(triggers[i], [&](TkcPopup& window) {
            EXPECT_EQ(window.DodeCalendar1()->Date(), Date(1989, 11, 9)) << i;
            const QPoint field = Field->mapToGlobal(QPoint(0, 0));
            // 21 is the field's height from SetUp, so the frame's top-left sits on the field's
            // left edge, just below it.
            EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(field.x(), field.y() + 21)) << i;
            window.close();
        });
        EXPECT_TRUE(opened) << i;
        EXPECT_EQ(Field->Text(), "11/9/1989") << i;
    }
}

TEST_F(DateDropTest, APickFillsTheFieldAndACancelKeepsTheDateItOpenedOn) {
    using TAction = std::function<void(TkcPopup&)>;
    // Each call binds one day; DayRect gives that day's cell, so the double-click lands on it
    // wherever the month lays it out.
    auto doubleClick = [](TDateTime day) -> TAction {
        return [day](TkcPopup& window) {
            TDodeCalendar& calendar = *window.DodeCalendar1();
            QTest::mouseDClick(&calendar, Qt::LeftButton, {}, calendar.DayRect(day).center());
        };
    };
    const TAction checkMark = [](TkcPopup& window) {
        // Right moves the selection one day, so the check mark picks the day after the typed one.
        // The cross and the close box drop the move and keep the date the calendar opened on,
        // which for empty or unreadable text is the fixed today.
        QTest::keyClick(window.DodeCalendar1(), Qt::Key_Right);
        QTest::mouseClick(window.SpeedButton1(), Qt::LeftButton);
    };
    const TAction cross = [](TkcPopup& window) {
        QTest::keyClick(window.DodeCalendar1(), Qt::Key_Right);
        QTest::mouseClick(window.SpeedButton2(), Qt::LeftButton);
    };
    const TAction closeBox = [](TkcPopup& window) {
        QTest::keyClick(window.DodeCalendar1(), Qt::Key_Right);
        window.close();
    };
    const struct {
        const char* Name;
        const char* Typed;
        TAction Action;
        const char* Text;
    } cases[] = {
        {"double-click", "3/5/07", doubleClick(Date(2007, 3, 20)), "3/20/2007"},
        {"check mark", "3/5/07", checkMark, "3/6/2007"},
        {"cross", "3/5/07", cross, "3/5/2007"},
        {"close box", "3/5/07", closeBox, "3/5/2007"},
        {"cross on an empty field", "", cross, "3/7/2026"},
        {"close box on an empty field", "", closeBox, "3/7/2026"},
        {"cross on a text that is not a date", "13/45/2007", cross, "3/7/2026"},
        {"pick on an empty field", "", doubleClick(Date(2026, 3, 1)), "3/1/2026"},
    };
    for (const auto& c : cases) {
        Type(c.Typed);
        QSignalSpy changes(Field, &TComboEditDlg::OnChange);
        EXPECT_TRUE(WithCalendar([this] { PressButton(); }, c.Action)) << c.Name;
        EXPECT_EQ(Field->Text(), c.Text) << c.Name;
        // Every way of closing counts as one change, a cancel too, because the text is at least
        // rewritten in full.
        EXPECT_EQ(changes.count(), 1) << c.Name;
        // However the calendar closed, the popup's date ends equal to the field's value.
        EXPECT_EQ(Field->Popup()->Date(), Field->Value()) << c.Name;
        // The keyboard is back in the field.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == Field; }, 1000))
            << c.Name;
    }
}

// Read-only hides the button, ignores typed keys and opens nothing. Otherwise SetAllowDropDown's
// callback is asked on every attempt, from the button or F4. A refusal leaves even the two-digit
// year untouched, while an allowed opening rewrites it although the window is only closed.
TEST_F(DateDropTest, ReadOnlyOrARefusalOpensNothingAndChangesNothing) {
    Type("3/5/07");
    Field->SetReadOnly(true);
    EXPECT_TRUE(Field->isReadOnly());
    EXPECT_FALSE(Field->ShowButton());
    EXPECT_FALSE(Field->findChild<QToolButton*>("Button")->isVisibleTo(Field));
    QTest::keyClicks(Field, "1");
    EXPECT_FALSE(WithCalendar([this] { QTest::keyClick(Field, Qt::Key_F4); },
                              [](TkcPopup& window) { window.close(); }));
    EXPECT_EQ(Field->Text(), "3/5/07");

    Field->SetReadOnly(false);
    EXPECT_TRUE(Field->findChild<QToolButton*>("Button")->isVisibleTo(Field));
    int asked = 0;
    bool allow = false;
    Field->SetAllowDropDown([&] {
        ++asked;
        return allow;
    });
    const auto close = [](TkcPopup& window) { window.close(); };
    EXPECT_FALSE(WithCalendar([this] { PressButton(); }, close));
    EXPECT_FALSE(WithCalendar([this] { QTest::keyClick(Field, Qt::Key_F4); }, close));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Field->Text(), "3/5/07");

    allow = true;
    EXPECT_TRUE(WithCalendar([this] { PressButton(); }, close));
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Field->Text(), "3/5/2007");
}

} // namespace
