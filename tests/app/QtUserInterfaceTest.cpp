/*
 * Drives TQtUserInterface's real dialogs and message loop from inside Qt. Each dialog check
 * registers a WhenModal callback before the call that opens a dialog. The callback receives the
 * dialog, inspects it and clicks a button, after which the blocking call returns and its result is
 * checked. The termination checks pair RunMessageLoop with a single-shot watchdog timer that
 * records a failure and exits the loop with 99, so a loop that fails to end becomes a failed check
 * instead of a hung run.
 */
#include "app/QtUserInterface.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {


TEST(QtUserInterface, BoxesShowTheirKindCaptionTextAndOneOkButton) {
    // Each box kind is paired with the QMessageBox icon it must show; Plain shows none.
    const struct {
        TBoxKind Kind;
        QMessageBox::Icon Icon;
    } cases[] = {{TBoxKind::Plain, QMessageBox::NoIcon},
                 {TBoxKind::Warning, QMessageBox::Warning},
                 {TBoxKind::Information, QMessageBox::Information},
                 {TBoxKind::Error, QMessageBox::Critical}};
    TQtUserInterface ui;
    for (const auto& c : cases) {
        bool checked = false;
        WhenModal([&](QWidget& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->icon(), c.Icon);
            EXPECT_EQ(box->windowTitle(), "Caption");
            EXPECT_EQ(box->text(), "Some text.");
            ASSERT_EQ(box->buttons().size(), 1);
            EXPECT_EQ(box->standardButton(box->buttons()[0]), QMessageBox::Ok);
            // Set just before the click, so a callback that never ran leaves it false and the
            // check after ShowBox fails.
            checked = true;
            box->buttons()[0]->click();
        });
        ui.ShowBox(c.Kind, "Caption", "Some text.");
        EXPECT_TRUE(checked);
    }
}

TEST(QtUserInterface, PromptTakesAtMostMaxLengthCharacters) {
    TQtUserInterface ui;
    WhenModal([](QWidget& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Cleared first so the typed keys make up the whole value.
        edit->clear();
        QTest::keyClicks(edit, "Front Desk 2");
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    std::string value;
    // Twelve characters are typed but the limit is 5, so only the first five, "Front", come back.
    EXPECT_TRUE(ui.PromptText("Workstation", "Name:", 5, value));
    EXPECT_EQ(value, "Front");

    WhenModal([](QWidget& dialog) {
        dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    // A cancelled prompt returns false and leaves the caller's string untouched, which the preset
    // value shows.
    value = "kept";
    EXPECT_FALSE(ui.PromptText("Workstation", "Name:", 5, value));
    EXPECT_EQ(value, "kept");
}

TEST(QtUserInterface, TerminationRequestedBeforeTheLoopEndsItAtOnce) {
    TQtUserInterface ui;
    ui.RequestTermination();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the loop ran";
        QCoreApplication::exit(99);
    });
    watchdog.start(5000);
    // Termination was requested before the loop started, so it returns 0 at once; had it run, the
    // watchdog would exit it with 99 after five seconds.
    EXPECT_EQ(ui.RunMessageLoop(), 0);
}

TEST(QtUserInterface, TerminationInsideAModalBoxEndsTheBoxAndTheLoop) {
    TQtUserInterface ui;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the loop did not end";
        QCoreApplication::exit(99);
    });
    watchdog.start(10000);
    bool boxReturned = false;
    // Posted with zero delay so the box opens from inside the running loop, and the inner timer
    // fires while the box is still open.
    QTimer::singleShot(0, [&] {
        // A timer fires inside the box's modal loop and ends the run, as the backup
        // lock-out does.
        QTimer::singleShot(50, [&] { ui.RequestTermination(); });
        ui.ShowBox(TBoxKind::Warning, "Warning", "Closing in a minute.");
        boxReturned = true;
    });
    EXPECT_EQ(ui.RunMessageLoop(), 0);
    EXPECT_TRUE(boxReturned);
}

} // namespace
