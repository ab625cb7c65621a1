/*
 * Tests the single-instance guard both in one process and across real processes. In one process,
 * TOnlyOne objects on a shared runtime directory compete for a guard name. The first Take wins and
 * listens; a later Take of the same name reports AlreadyRunning and fires the first's activation
 * callback; Release frees the name. Across processes, copies of the guard probe with their own
 * XDG_RUNTIME_DIR show how start-up behaves beside a running copy or a guard that cannot be taken.
 */
#include "app/OnlyOne.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The name is the last path component in upper case, with extension, dashes and blanks kept. Only
// ASCII letters change, so multibyte UTF-8 passes through unchanged.
TEST(OnlyOne, GuardNameIsTheUpperCasedFileName) {
    const struct {
        const char* Path;
        const char* Name;
    } cases[] = {
        {"/usr/local/bin/vitalstep", "VITALSTEP"},
        {"vitalstep", "VITALSTEP"},
        {"./VitalStep.bin", "VITALSTEP.BIN"},
        {"/opt/a-b_c 1.x", "A-B_C 1.X"},
        {"/opt/\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"}, // only a to z change
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuardNameOf(c.Path), c.Name) << c.Path;
}

// Pumps the event loop in 50 ms slices so queued socket notifications get delivered, and returns
// the condition as it stands at the deadline.
bool WaitUntil(const std::function<bool()>& condition, int milliseconds = 10000) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return condition();
}

TEST(OnlyOne, ASecondGuardOfTheSameNameActivatesTheFirst) {
    TTempDir runtime;
    TOnlyOne first("PROBE", runtime.Path());
    ASSERT_EQ(first.Take(), TOnlyOne::TOutcome::First);
    int activations = 0;
    first.Listen([&] { ++activations; });

    TOnlyOne second("PROBE", runtime.Path());
    EXPECT_EQ(second.Take(), TOnlyOne::TOutcome::AlreadyRunning);
    // The activation arrives through the event loop, so the test must wait for it.
    EXPECT_TRUE(WaitUntil([&] { return activations == 1; }));

    TOnlyOne other("OTHER", runtime.Path());
    EXPECT_EQ(other.Take(), TOnlyOne::TOutcome::First);

    // Release removes the socket file named after the guard, so a third guard can take the name
    // again.
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(runtime / "PROBE")); // the socket is gone
    TOnlyOne third("PROBE", runtime.Path());
    EXPECT_EQ(third.Take(), TOnlyOne::TOutcome::First);
}

// Take reports Unavailable rather than First in two cases: a directory where the lock file would
// go, or a runtime directory that does not exist.
TEST(OnlyOne, AGuardThatCannotBeTakenSaysSo) {
    TTempDir runtime;
    std::filesystem::create_directory(runtime / "PROBE.lock");
    TOnlyOne guard("PROBE", runtime.Path());
    EXPECT_EQ(guard.Take(), TOnlyOne::TOutcome::Unavailable);
    TOnlyOne missing("PROBE", runtime / "no-such-directory");
    EXPECT_EQ(missing.Take(), TOnlyOne::TOutcome::Unavailable);
}

TEST(OnlyOne, ActivationRestoresOnlyAMinimizedWindow) {
    QWidget minimized;
    minimized.showMinimized();
    RestoreWhenMinimized(minimized);
    EXPECT_FALSE(minimized.isMinimized());
    EXPECT_TRUE(minimized.isVisible());

    QWidget maximized;
    maximized.showMaximized();
    RestoreWhenMinimized(maximized);
    EXPECT_TRUE(maximized.isMaximized()); // a running copy not minimized is left as it is
}

// Copies of the probe program, started as real processes with their own run-time
// directory.
class GuardProcesses : public ::testing::Test {
protected:
    // The run directory gets owner-only permissions. The two copies give the guard names
    // VITALSTEP-PROBE and OTHER-PROBE, and the symlink differs from the first name only in letter
    // case.
    void SetUp() override {
        std::filesystem::create_directory(FRuntime / "run");
        std::filesystem::permissions(FRuntime / "run", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        std::filesystem::copy_file(GUARD_PROBE, FRuntime / "vitalstep-probe");
        std::filesystem::copy_file(GUARD_PROBE, FRuntime / "other-probe");
        // Letter case aside, the same file name.
        std::filesystem::create_symlink(FRuntime / "vitalstep-probe", FRuntime / "VitalStep-Probe");
    }
    // Closing standard input tells the probe to close. A process not finished after five seconds
    // is killed and waited for.
    void TearDown() override {
        for (auto& process : FProcesses) {
            process->closeWriteChannel();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    // Each process gets FRuntime/run as XDG_RUNTIME_DIR and the offscreen platform; stderr is
    // forwarded while stdout is captured. FOutput grows in step with FProcesses so OutputOf can
    // pair them by index.
    QProcess& Start(const std::string& name, const QStringList& arguments = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((FRuntime / "run").string()));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QString::fromStdString((FRuntime / name).string()), arguments);
        EXPECT_TRUE(process->waitForStarted(5000)) << name;
        FProcesses.push_back(std::move(process));
        FOutput.emplace_back();
        return *FProcesses.back();
    }

    // Waits until the process has written the line; everything it wrote is kept.
    bool WaitForLine(QProcess& process, const QByteArray& line, int milliseconds = 10000) {
        QByteArray& output = OutputOf(process);
        QDeadlineTimer deadline(milliseconds);
        // Output builds up across calls, so a line read during an earlier wait still counts. Lines
        // are compared whole.
        while (!output.split('\n').contains(line) && !deadline.hasExpired()) {
            process.waitForReadyRead(50);
            output += process.readAllStandardOutput();
        }
        return output.split('\n').contains(line);
    }

    QByteArray& OutputOf(const QProcess& process) {
        for (size_t i = 0; i < FProcesses.size(); ++i)
            if (FProcesses[i].get() == &process)
                return FOutput[i];
        throw std::logic_error("not a process of this test");
    }

    bool Finish(QProcess& process) {
        process.closeWriteChannel();
        const bool finished = process.waitForFinished(10000);
        OutputOf(process) += process.readAllStandardOutput();
        return finished;
    }

    TTempDir FRuntime;
    std::vector<std::unique_ptr<QProcess>> FProcesses;
    std::vector<QByteArray> FOutput;
};

// The second copy finds the guard held, activates the first and exits 0 having printed nothing, so
// it never showed a window. The first then reports its state as normal.
TEST_F(GuardProcesses, ASecondCopyRestoresTheMinimizedFirstAndEndsWithoutAWindow) {
    QProcess& first = Start("vitalstep-probe", {"--minimized"});
    ASSERT_TRUE(WaitForLine(first, "shown minimized"));

    QProcess& second = Start("vitalstep-probe");
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), QByteArray()); // no window was shown

    EXPECT_TRUE(WaitForLine(first, "state normal"));
    EXPECT_EQ(first.state(), QProcess::Running);
}

// The symlink's name upper-cases to VITALSTEP-PROBE as well, so it meets the first copy's guard
// and exits quietly.
TEST_F(GuardProcesses, NamesThatDifferOnlyInCaseShareOneGuard) {
    QProcess& first = Start("vitalstep-probe");
    ASSERT_TRUE(WaitForLine(first, "shown normal"));
    QProcess& second = Start("VitalStep-Probe");
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput(), QByteArray());
}

// Once the first copy has finished, its socket is gone from the run directory and a new copy
// starts as the first.
TEST_F(GuardProcesses, DifferentNamesRunSideBySideAndTheGuardGoesAtShutdown) {
    QProcess& first = Start("vitalstep-probe");
    ASSERT_TRUE(WaitForLine(first, "shown normal"));
    QProcess& other = Start("other-probe");
    ASSERT_TRUE(WaitForLine(other, "shown normal"));
    EXPECT_EQ(first.state(), QProcess::Running);

    ASSERT_TRUE(Finish(first));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(FRuntime / "run" / "VITALSTEP-PROBE"));
    QProcess& again = Start("vitalstep-probe");
    EXPECT_TRUE(WaitForLine(again, "shown normal"));
}

// A directory at the lock path leaves the guard unavailable. The probe still shows its window and
// then exits 0 by itself.
TEST_F(GuardProcesses, AGuardThatCannotBeTakenEndsTheRunOnceItIsUp) {
    std::filesystem::create_directory(FRuntime / "run" / "VITALSTEP-PROBE.lock");
    QProcess& probe = Start("vitalstep-probe");
    // Start-up runs to the end, the window included; then the loop ends by itself.
    ASSERT_TRUE(probe.waitForFinished(10000));
    OutputOf(probe) += probe.readAllStandardOutput();
    EXPECT_TRUE(OutputOf(probe).split('\n').contains("shown normal"));
    EXPECT_EQ(probe.exitCode(), 0);
}

} // namespace
