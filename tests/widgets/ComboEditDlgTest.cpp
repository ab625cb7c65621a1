/*
 * Tests TComboEditDlg as a date entry: its picture mask on typing, deleting and pasting, the
 * regional date separator, read-only mode, the keys and the button that emit OnCustomDlg, and
 * OnChange. Before each test, the fixture's edit is sized, given DateMask, masked and shown.
 * StartWith resets the text and cursor between cases, and TearDown restores the default regional
 * settings that one test changes.
 */
#include "widgets/ComboEditDlg.h"

#include "platform/RegionalSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The cases below bear out groups of at most two, two and four digits, joined by the regional date
// separator.
const char* const DateMask = "#[#]/#[#]/##[##]";

class ComboEditDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        Edit.resize(97, 21);
        Edit.SetPictureMask(DateMask);
        Edit.SetUsePictureMask(true);
        Edit.show();
    }
    void TearDown() override { Regional() = TRegionalSettings{}; }

    // Places the text cursor, or selects from..to.
    void StartWith(const std::string& text, int cursor, int selectTo = -1) {
        Edit.SetText(text);
        // selectTo - cursor is the selection's length; a negative cursor without a selection puts
        // the cursor at the end.
        if (selectTo >= 0)
            Edit.setSelection(cursor, selectTo - cursor);
        else
            Edit.setCursorPosition(cursor < 0 ? int(text.size()) : cursor);
    }

    TComboEditDlg Edit;
};

struct TTypingCase {
    const char* Start;
    int Cursor; // -1: at the end
    const char* Typed;
    const char* Expected;
};

TEST_F(ComboEditDlgTest, TypingAcceptsOnlyWhatCanStillFitTheMask) {
    const TTypingCase cases[] = {
        {"", -1, "3/5/07", "3/5/07"},
        {"", -1, "12/31/1999", "12/31/1999"},
        {"", -1, "1/2/3", "1/2/3"},           // an unfinished year still fits
        {"", -1, "123", "12/3"},              // full group: the separator goes in first
        {"", -1, "12312007", "12/31/2007"},   // digits alone fill every separator
        {"", -1, "1/2/20071", "1/2/2007"},    // nothing after the last group
        {"", -1, "1/2/071", "1/2/071"},       // three year digits may still become four
        {"", -1, "a1b/c", "1/"},              // letters refused
        {"", -1, "/", ""},                    // no separator before a digit
        {"", -1, "1//", "1/"},                // no empty group
        {"", -1, "1-2 .", "12"},              // other separators and spaces refused
        {"12/31/2007", 1, "9", "12/31/2007"}, // no third digit in the month
        {"3/5/2007", 1, "12", "31/5/2007"},   // typed in the middle
        {"3/5/2007", 0, "x", "3/5/2007"},     // nothing but digits and separators
        {"3/5/2007", 0, "4", "43/5/2007"},    // a digit fits before another
        {"3/5/2007", 0, "9", "93/5/2007"},    // the mask knows nothing of months
    };
    // Each case starts again from its own text, so cases do not depend on one another. "123" shows
    // the rule: after "12" the month group is full, so the 3 brings the separator in with it.
    for (const TTypingCase& c : cases) {
        StartWith(c.Start, c.Cursor);
        QTest::keyClicks(&Edit, c.Typed);
        EXPECT_EQ(Edit.Text(), c.Expected)
            << "typing \"" << c.Typed << "\" into \"" << c.Start << "\" at " << c.Cursor;
    }
}

TEST_F(ComboEditDlgTest, TypingOverASelectionReplacesIt) {
    StartWith("3/5/2007", 0, 8);
    QTest::keyClicks(&Edit, "11");
    EXPECT_EQ(Edit.Text(), "11");
    // Positions 2 to 3 select the day "5", which "12" replaces.
    StartWith("3/5/2007", 2, 3);
    QTest::keyClicks(&Edit, "12");
    EXPECT_EQ(Edit.Text(), "3/12/2007");
}

TEST_F(ComboEditDlgTest, DeletingKeepsTheMask) {
    // Cursor 3 sits just after the separator, so a backspace would join "12" and "3" into a
    // three-digit group and is refused.
    StartWith("12/3", 3);
    QTest::keyClick(&Edit, Qt::Key_Backspace); // would leave "123"
    EXPECT_EQ(Edit.Text(), "12/3");
    StartWith("12/3", -1);
    // From the end, the first backspace leaves "12/" and the second removes the separator.
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), "12");
}

TEST_F(ComboEditDlgTest, PastingKeepsTheMask) {
    StartWith("", 0);
    // No part of "hello" fits, so the text stays empty.
    QApplication::clipboard()->setText("hello");
    Edit.paste();
    EXPECT_EQ(Edit.Text(), "");
    QApplication::clipboard()->setText("12/31/2007");
    Edit.paste();
    EXPECT_EQ(Edit.Text(), "12/31/2007");
}

TEST_F(ComboEditDlgTest, TheMaskUsesTheRegionalDateSeparator) {
    Regional().DateSeparator = '-';
    StartWith("", 0);
    QTest::keyClicks(&Edit, "12312007");
    EXPECT_EQ(Edit.Text(), "12-31-2007");
    StartWith("", 0);
    // With '-' as the separator, '/' is refused: 3, 5, '-' and 7 give "35-7".
    QTest::keyClicks(&Edit, "3/5-7");
    EXPECT_EQ(Edit.Text(), "35-7");
}

TEST_F(ComboEditDlgTest, WithoutTheMaskAnythingGoesAndCodeIsNeverChecked) {
    // Text set from code is kept even with the mask on; only typing is checked.
    Edit.SetText("not a date");
    EXPECT_EQ(Edit.Text(), "not a date");
    Edit.SetUsePictureMask(false);
    StartWith("", 0);
    QTest::keyClicks(&Edit, "abc/1");
    EXPECT_EQ(Edit.Text(), "abc/1");
    Edit.SetUsePictureMask(true);
    StartWith("", 0);
    QTest::keyClicks(&Edit, "abc/1");
    EXPECT_EQ(Edit.Text(), "1");
}

TEST_F(ComboEditDlgTest, ReadOnlyRefusesTypingButStillAsksForTheDialog) {
    QSignalSpy asked(&Edit, &TComboEditDlg::OnCustomDlg);
    StartWith("3/5/2007", -1);
    Edit.setReadOnly(true);
    QTest::keyClicks(&Edit, "1");
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(Edit.Text(), "3/5/2007");
    Edit.SetUsePictureMask(false);
    QTest::keyClicks(&Edit, "1");
    EXPECT_EQ(Edit.Text(), "3/5/2007");
    QTest::keyClick(&Edit, Qt::Key_F4);
    EXPECT_EQ(asked.count(), 1); // whether to open anything is the owner's decision
}

struct TKeyCase {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    bool Asks;
};

TEST_F(ComboEditDlgTest, KeysThatAskForTheDialog) {
    const TKeyCase cases[] = {
        {Qt::Key_F4, Qt::NoModifier, true},      {Qt::Key_F4, Qt::ShiftModifier, true},
        {Qt::Key_F4, Qt::ControlModifier, true}, {Qt::Key_F4, Qt::AltModifier, false},
        {Qt::Key_Down, Qt::AltModifier, true},   {Qt::Key_Up, Qt::AltModifier, true},
        {Qt::Key_Down, Qt::NoModifier, false},   {Qt::Key_Up, Qt::NoModifier, false},
        {Qt::Key_F3, Qt::NoModifier, false},
    };
    for (const TKeyCase& c : cases) {
        // A new spy for each case makes each count start at zero; ASSERT_EQ stops the test at the
        // first key that behaves otherwise.
        QSignalSpy asked(&Edit, &TComboEditDlg::OnCustomDlg);
        QTest::keyClick(&Edit, c.Key, c.Modifiers);
        ASSERT_EQ(asked.count(), c.Asks ? 1 : 0)
            << "key " << c.Key << " modifiers " << c.Modifiers.toInt();
        if (c.Asks) {
            // The signal's first argument is the edit that asked.
            EXPECT_EQ(asked[0][0].value<TComboEditDlg*>(), &Edit);
        }
    }
}

TEST_F(ComboEditDlgTest, TheButtonAsksForTheDialogAndCanBeHidden) {
    auto* button = Edit.findChild<QToolButton*>("Button");
    ASSERT_NE(button, nullptr);
    QSignalSpy asked(&Edit, &TComboEditDlg::OnCustomDlg);
    EXPECT_TRUE(button->isVisible());
    // right() is the last pixel column, so the button must end at or before width() - 1.
    EXPECT_LE(button->geometry().right(), Edit.width() - 1);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked[0][0].value<TComboEditDlg*>(), &Edit);

    Edit.SetShowButton(false);
    EXPECT_FALSE(button->isVisible());
    Edit.SetShowButton(true);
    EXPECT_TRUE(button->isVisible());
}

TEST_F(ComboEditDlgTest, OnChangeFollowsEveryChangeOfTheText) {
    QSignalSpy changed(&Edit, &TComboEditDlg::OnChange);
    Edit.SetText("3/5/2007");
    EXPECT_EQ(changed.count(), 1);
    Edit.setText("4/5/2007"); // the edit's own setter too
    EXPECT_EQ(changed.count(), 2);
    Edit.setCursorPosition(8);
    QTest::keyClicks(&Edit, "x"); // refused: no change
    EXPECT_EQ(changed.count(), 2);
    StartWith("", 0);
    // StartWith's SetText also emits OnChange, so the count is cleared after it.
    changed.clear();
    QTest::keyClicks(&Edit, "123"); // "1", "12", "12/3"
    EXPECT_EQ(changed.count(), 3);
    QTest::keyClick(&Edit, Qt::Key_Backspace);
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
