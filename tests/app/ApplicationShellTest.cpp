/*
 * Checks TApplicationShell's start and end order by having every unit, module and window write to
 * one shared log, then comparing the log with the expected sequence. Each test builds a startup
 * plan with two units, logging tools and base modules, and a main window that closes itself. It
 * runs the shell under a scripted user interface that records message boxes and termination
 * requests. The single-instance guard lives in a temporary runtime folder, and a watchdog ends a
 * run that would otherwise wait forever.
 */
#include "app/ApplicationShell.h"
#include "app/OnlyOne.h"
#include "app/ToolsModule.h"
#include "platform/RegionalSettings.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QShowEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A function-local static, so capture-less lambdas and the module classes can all reach it; SetUp
// clears it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class TLoggingToolsModule : public TmmToolsModule {
protected:
    void OnCreate() override { Log().push_back("tools module created"); }
    void OnDestroy() override { Log().push_back("tools module destroyed"); }
};

class TFailingToolsModule : public TmmToolsModule {
protected:
    void OnCreate() override {
        Log().push_back("tools module creation begins");
        // The test expects this text in an error box, and expects the module's destruction still
        // to be logged.
        throw std::runtime_error("The configuration directory is missing.");
        // Anything after the error is skipped.
    }
    void OnDestroy() override { Log().push_back("tools module destroyed"); }
};

class TLoggingBaseModule : public TdmToolsBase {
protected:
    void OnCreate() override { Log().push_back("base module created"); }
    void OnDestroy() override { Log().push_back("base module destroyed"); }
};

// Closes itself as soon as the message loop runs, as a user pressing Cancel would.
class TSelfClosingWindow : public QWidget {
public:
    TSelfClosingWindow() {
        // Closing deletes the window, which logs its destruction before the modules go.
        setAttribute(Qt::WA_DeleteOnClose);
        Log().push_back("main window created");
    }
    ~TSelfClosingWindow() override { Log().push_back("main window destroyed"); }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        Log().push_back("main window shown");
        // Queued, so the close happens once the loop runs; closing the only window lets exec
        // return 0.
        QTimer::singleShot(0, this, &QWidget::close);
    }
};

class ApplicationShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        FPlan.Units.push_back({[] { Log().push_back("unit 1 initialized"); },
                               [] { Log().push_back("unit 1 finalized"); }});
        FPlan.Units.push_back({[] { Log().push_back("unit 2 initialized"); },
                               [] { Log().push_back("unit 2 finalized"); }});
        FPlan.CreateToolsModule = [] {
            return TModulePtr(CreateDataModule<TLoggingToolsModule>());
        };
        FPlan.CreateBaseModule = [] { return TModulePtr(CreateDataModule<TLoggingBaseModule>()); };
        FPlan.CreateMainWindow = [] { return new TSelfClosingWindow; };
        // A regression must fail, not hang.
        FWatchdog.setSingleShot(true);
        QObject::connect(&FWatchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the message loop did not end";
            // Exit code 99 makes the run's result differ from any result a test expects.
            QCoreApplication::exit(99);
        });
        FWatchdog.start(10000);
    }
    // Restores the regional settings that the shell and the first test change.
    void TearDown() override { Regional() = TRegionalSettings{}; }

    int RunShell() {
        TApplicationShell shell(FPlan);
        // False when another copy holds the guard; -1 then tells that case apart from Run's
        // results.
        if (!shell.InitializeUnits("/usr/bin/vitalstep"))
            return -1;
        Log().push_back("application created");
        return shell.Run([] { return QApplication::exec(); });
    }

    TTempDir FRuntime;
    // Points the guard's lock into the temporary folder, which the tests also pass to TOnlyOne.
    TScopedEnv FRuntimeEnv{"XDG_RUNTIME_DIR", FRuntime.Path().string()};
    TScopedScriptedUI FUI;
    TStartupPlan FPlan;
    QTimer FWatchdog;
};

TEST_F(ApplicationShellTest, ComesUpInOrderAndGoesDownInReverse) {
    // A format the shell is expected to replace with M/d/yyyy.
    Regional().ShortDateFormat = "yy/M/d";
    EXPECT_EQ(RunShell(), 0);
    const std::vector<std::string> expected = {
        "unit 1 initialized",     "unit 2 initialized",    "application created",
        "tools module created",   "base module created",   "main window created",
        "main window shown",      "main window destroyed", "base module destroyed",
        "tools module destroyed", "unit 2 finalized",      "unit 1 finalized"};
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(FUI.Script.Boxes.empty());
    EXPECT_EQ(FUI.Script.TerminationRequests, 0);
    EXPECT_EQ(Regional().ShortDateFormat, "M/d/yyyy"); // fixed before anything else runs
    // The guard went with the run.
    TOnlyOne next("VITALSTEP", FRuntime.Path());
    EXPECT_EQ(next.Take(), TOnlyOne::TOutcome::First);
}

TEST_F(ApplicationShellTest, AnErrorInACreationHandlerIsShownAndStartUpGoesOn) {
    // OnCreate throws partway, yet the run goes on and the module is still destroyed at the end.
    FPlan.CreateToolsModule = [] { return TModulePtr(CreateDataModule<TFailingToolsModule>()); };
    EXPECT_EQ(RunShell(), 0);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "The configuration directory is missing.");
    const std::vector<std::string> expected = {
        "unit 1 initialized",    "unit 2 initialized",
        "application created",   "tools module creation begins",
        "base module created",   "main window created",
        "main window shown",     "main window destroyed",
        "base module destroyed", "tools module destroyed",
        "unit 2 finalized",      "unit 1 finalized"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(ApplicationShellTest, AMainWindowThatCannotBeCreatedEndsTheRun) {
    // Run returns 1 here, and the units are still finalized.
    FPlan.CreateMainWindow = []() -> QWidget* { throw std::runtime_error("No main window."); };
    EXPECT_EQ(RunShell(), 1);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "No main window.");
    EXPECT_EQ(Log().back(), "unit 1 finalized");
}

TEST_F(ApplicationShellTest, ASecondCopyBringsTheFirstBackAndEndsBeforeAnyWindow) {
    TOnlyOne running("VITALSTEP", FRuntime.Path());
    ASSERT_EQ(running.Take(), TOnlyOne::TOutcome::First);
    int activations = 0;
    // Counts the requests a second copy sends to bring this one back.
    running.Listen([&] { ++activations; });

    EXPECT_EQ(RunShell(), -1);
    const std::vector<std::string> expected = {"unit 1 initialized", "unit 2 initialized",
                                               "unit 2 finalized", "unit 1 finalized"};
    EXPECT_EQ(Log(), expected);
    // The activation arrives through the event loop, so events are processed for up to five
    // seconds.
    for (int i = 0; i < 100 && activations == 0; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(activations, 1);
}

TEST_F(ApplicationShellTest, AGuardThatCannotBeTakenRequestsTerminationAfterStartUp) {
    // A directory where the lock file goes keeps the guard from being taken; start-up still
    // completes and asks for termination once.
    std::filesystem::create_directory(FRuntime / "VITALSTEP.lock");
    EXPECT_EQ(RunShell(), 0);
    EXPECT_EQ(FUI.Script.TerminationRequests, 1);
    EXPECT_NE(std::find(Log().begin(), Log().end(), "main window shown"), Log().end());
}

} // namespace
