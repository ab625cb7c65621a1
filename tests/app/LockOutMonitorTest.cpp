/*
 * Tests the monitor in TdmToolsBase, which looks for a getout.txt marker in the data root. When
 * the marker's first line names another computer, it warns once and ends the run after the exit
 * interval. Most tests call getOutTimerTimer and ExitTimerTimer directly. Two build the module
 * with short timings and let the Qt event loop fire the timers. The fixture points DataRootDir at
 * its own temporary share and takes the scripted boxes and the FRONTDESK name from TClubDirs.
 */
#include "ClubDirs.h"
#include "app/QtUserInterface.h"
#include "app/ToolsBase.h"
#include "tests/support/ScopedCurrentDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The exact text of the plain box shown on leaving.
const char Warning[] =
    "Someone is attempting to do a Data Backup. You have 60 seconds to exit Tarvello.";

// A 20 ms check and a 300 ms exit interval, so the 250 ms lower bounds in the timing tests sit
// just under the exit.
TToolsBaseTimings QuickTimers() {
    TToolsBaseTimings timings;
    timings.CheckInterval = std::chrono::milliseconds(20);
    timings.ExitInterval = std::chrono::milliseconds(300);
    return timings;
}

class LockOutMonitorTest : public ::testing::Test, protected TClubDirs {
protected:
    // The trailing slash belongs to DataRootDir; the marker is looked for directly inside the
    // share.
    LockOutMonitorTest() { FModule.DataRootDir = FShare.Path().string() + "/"; }

    void WriteMarker(const std::string& content, const std::string& name = "getout.txt") {
        WriteFileBytes(FShare / name, content);
    }
    // The check as the timer runs it: an error goes to the error box.
    void Check() {
        RunHandler([this] { FModule.getOutTimerTimer(); });
    }
    // Leaving means the exit timer runs and the check timer has stopped, so no later check can
    // call the exit off. Watching is the reverse.
    bool Leaving() const {
        return FModule.MonitorState() == TMonitorState::Leaving && FModule.ExitTimer.isActive() &&
               !FModule.getOutTimer.isActive();
    }
    bool Watching() const {
        return FModule.MonitorState() == TMonitorState::Watching &&
               FModule.getOutTimer.isActive() && !FModule.ExitTimer.isActive();
    }

    TTempDir FShare;
    // The monitor alone: its creation handler is not run.
    TdmToolsBase FModule;
};

} // namespace

// A first line equal to this computer's name in any case keeps the monitor watching, and repeated
// checks stay quiet. Another name warns once and switches to leaving. After that only
// ExitTimerTimer requests termination, and it stops its own timer.
TEST_F(LockOutMonitorTest, WatchesChecksAndLeavesWithNoWayBack) {
    Check(); // no marker
    EXPECT_TRUE(Watching());

    // A backup from this very computer, named in lower case: ignored, and looked at again.
    WriteMarker("frontdesk\r\nBACKOFFICE\r\n");
    for (int i = 0; i < 2; ++i) {
        Check();
        EXPECT_TRUE(Watching());
    }
    EXPECT_TRUE(FUI.Script.Boxes.empty());

    WriteMarker("BACKOFFICE\r\n");
    Check();
    EXPECT_TRUE(Leaving());
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Plain);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, Warning);

    // Removing the marker does not call the exit off.
    fs::remove(FShare / "getout.txt");
    Check();
    EXPECT_TRUE(Leaving());
    EXPECT_EQ(FUI.Script.TerminationRequests, 0);

    FModule.ExitTimerTimer();
    EXPECT_EQ(FUI.Script.TerminationRequests, 1);
    EXPECT_FALSE(FModule.ExitTimer.isActive());
    EXPECT_EQ(FUI.Script.Boxes.size(), 1u);
}

// The first line is compared after only a to z are upper-cased, with blanks counted. An empty
// marker means another computer unless this computer's name is empty too.
TEST_F(LockOutMonitorTest, TheFirstLineIsComparedWithTheComputerNameInUpperCase) {
    struct TCase {
        const char* Name;
        std::string Marker;
        std::string ComputerName;
        bool Leaves;
    };
    const TCase cases[] = {
        {"same name, other case", "FrontDesk", "frontDESK", false},
        {"only the first line counts", "frontdesk\nBACKOFFICE\n", "FRONTDESK", false},
        {"another computer", "FRONTDESK2", "FRONTDESK", true},
        {"blanks are part of the name", "FRONTDESK ", "FRONTDESK", true},
        {"only a to z change case", "desk-\xc3\xa9", "DESK-\xc3\x89", true},
        {"an empty marker names another computer", "", "FRONTDESK", true},
        {"unless this computer's name cannot be read", "", "", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FComputer.Name = c.ComputerName;
        WriteMarker(c.Marker);
        FUI.Script.Boxes.clear();
        // A fresh module for each case, since a module that has left never watches again.
        TdmToolsBase module;
        module.DataRootDir = FModule.DataRootDir;
        module.getOutTimerTimer();
        EXPECT_EQ(module.MonitorState() == TMonitorState::Leaving, c.Leaves);
        EXPECT_EQ(module.ExitTimer.isActive(), c.Leaves);
        EXPECT_EQ(module.getOutTimer.isActive(), !c.Leaves);
        EXPECT_EQ(FUI.Script.Boxes.size(), c.Leaves ? 1u : 0u);
    }
}

// The marker file name is matched without regard to letter case.
TEST_F(LockOutMonitorTest, TheMarkerIsFoundWhateverTheCaseOfItsName) {
    WriteMarker("BACKOFFICE", "GetOut.TXT");
    Check();
    EXPECT_TRUE(Leaving());
}

// An empty DataRootDir makes the marker path relative, so the current directory is searched.
TEST_F(LockOutMonitorTest, WithoutADataRootTheMarkerIsLookedForInTheCurrentDirectory) {
    FModule.DataRootDir.clear();
    TTempDir current;
    TScopedCurrentDir inside(current.Path());
    Check();
    EXPECT_TRUE(Watching());
    WriteFileBytes(current / "getout.txt", "BACKOFFICE\n");
    Check();
    EXPECT_TRUE(Leaving());
}

// With no writer, a blocking open of a FIFO would wait forever. Reaching the assertions shows the
// check did not sit in such an open. The error box names the file and both timers stop.
TEST_F(LockOutMonitorTest, AMarkerThatCannotBeReadStopsTheMonitor) {
    // Exists, but is no file that can be read (and must not hold the tool up either).
    ASSERT_EQ(mkfifo((FShare / "getout.txt").c_str(), 0600), 0);
    Check();
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_NE(FUI.Script.Boxes[0].Text.find("getout.txt"), std::string::npos);
    EXPECT_EQ(FModule.MonitorState(), TMonitorState::Stopped);
    EXPECT_FALSE(FModule.getOutTimer.isActive());
    EXPECT_FALSE(FModule.ExitTimer.isActive());
}

// With engine.cfg gone, the creation handler fails with an error box, yet the timers still run.
// The marker placed in the current directory leads to the warning as the second box and one
// termination request, no sooner than the exit interval.
TEST_F(LockOutMonitorTest, AModuleWhoseCreationStoppedEarlyStillEndsTheRun) {
    fs::remove(Root() / "engine.cfg"); // the creation handler fails at once
    TTempDir current;
    TScopedCurrentDir inside(current.Path());
    WriteFileBytes(current / "getout.txt", "BACKOFFICE\n");
    QElapsedTimer clock;
    clock.start();
    auto module = CreateDataModule<TdmToolsBase>(QuickTimers());
    ASSERT_TRUE(QTest::qWaitFor([this] { return FUI.Script.Boxes.size() == 2; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([this] { return FUI.Script.TerminationRequests > 0; }, 5000));
    // The exit interval, counted from the check, which comes after the module is made.
    EXPECT_GE(clock.elapsed(), 250);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(FUI.Script.Boxes[1].Text, Warning);
    EXPECT_EQ(FUI.Script.TerminationRequests, 1);
}

namespace {

// The Qt boxes and loops, noting whether a box was still open when the run was ended.
class TObservedQtUI : public TUserInterface {
public:
    TQtUserInterface Qt;
    int OpenBoxes = 0;
    bool BoxOpenAtTermination = false;
    int TerminationRequests = 0;

    // The count is raised around the blocking Qt call, so OpenBoxes is above zero exactly while a
    // box's modal loop runs.
    void ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) override {
        ++OpenBoxes;
        Qt.ShowBox(kind, caption, text);
        --OpenBoxes;
    }
    bool PromptText(const std::string& caption, const std::string& label, int maxLength,
                    std::string& value) override {
        return Qt.PromptText(caption, label, maxLength, value);
    }
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& request) override {
        return Qt.AskSaveFileName(request);
    }
    std::optional<std::string> AskOpenFileName(const TOpenFileRequest& request) override {
        return Qt.AskOpenFileName(request);
    }
    // Notes whether termination was asked for from inside a box's loop, that is, while the warning
    // was still up.
    void RequestTermination() override {
        ++TerminationRequests;
        BoxOpenAtTermination = OpenBoxes > 0;
        Qt.RequestTermination();
    }
    [[noreturn]] void TerminateNow(int exitCode) override { Qt.TerminateNow(exitCode); }
};

} // namespace

// Nobody answers the real warning box, yet exec returns 0 once the exit timer fires inside the
// box's modal loop. A 5 ms timer confirms the warning became the active modal widget. The 10 s
// watchdog closes any box and exits with 99, so a hang fails instead of blocking.
TEST_F(LockOutMonitorTest, TheRunEndsWhileTheWarningIsStillOpen) {
    TObservedQtUI ui;
    SetUI(&ui);
    // The check comes after the module is made, and the exit the exit interval after the
    // check; timing from here holds however late a busy machine shows the warning.
    QElapsedTimer clock;
    clock.start();
    TdmToolsBase module(QuickTimers());
    module.DataRootDir = FModule.DataRootDir;
    WriteMarker("BACKOFFICE\n");

    bool warningShown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        warningShown = warningShown || (box && box->text() == Warning);
    });
    look.start(5);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the run did not end";
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
        QCoreApplication::exit(99);
    });
    watchdog.start(10000);
    const int exitCode = QApplication::exec(); // nobody answers the warning
    const qint64 ended = clock.elapsed();
    // Puts back the scripted UI that the rest of the fixture relies on.
    SetUI(&FUI.Script);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ui.TerminationRequests, 1);
    EXPECT_TRUE(ui.BoxOpenAtTermination);
    EXPECT_TRUE(warningShown);
    EXPECT_GE(ended, 250); // the exit interval, counted from the check
    EXPECT_EQ(module.MonitorState(), TMonitorState::Leaving);
}
