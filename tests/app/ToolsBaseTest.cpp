/*
 * Checks the start-up and shut-down of TdmToolsBase against a club laid out by TClubDirs. The
 * areas covered are the engine settings kept at fixed values, a private directory made for the run
 * and removed afterwards, the recovery dialog shown when the configuration directory is missing,
 * and the monitor timers. The fixture replaces the module's wait with one that records each delay
 * and runs an optional hook, so retries are counted and can be steered without sleeping. It also
 * fixes the clock for the run and restores it on destruction. Boxes the module shows are read from
 * FUI.Script and started commands from FRunner.
 */
#include "app/ToolsBase.h"
#include "ClubDirs.h"
#include "config/TextHelpers.h"
#include "database/EngineConfig.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "platform/MountPoint.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Engine configuration addresses of the three settings the module keeps at fixed values.
const char LocalShare[] = "\\SYSTEM\\INIT\\;LOCAL SHARE";
const char SharedMemSize[] = "\\SYSTEM\\INIT\\;SHAREDMEMSIZE";
const char NetDir[] = "\\DRIVERS\\DESKTOP\\INIT\\;NET DIR";

// Reads a fresh engine configuration on each call, so it sees what the module wrote; nullopt means
// the key is absent.
std::optional<std::string> EngineValue(const std::string& address) {
    std::string value;
    if (!TEngineConfig().ReadValue(address, value))
        return std::nullopt;
    return value;
}

void CloseTheDialog(QWidget& dialog) {
    // The close button is found by object name; a failed lookup fails the check before any click.
    auto* close = dialog.findChild<QPushButton*>("bbClose");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
}

class ToolsBaseTest : public ::testing::Test, protected TClubDirs {
protected:
    ToolsBaseTest() {
        // Replaces the real delay: it records the delay and runs FDuringWait, which a case sets to
        // change the files mid-wait.
        FTimings.Wait = [this](std::chrono::milliseconds delay) {
            FWaits.push_back(delay);
            if (FDuringWait)
                FDuringWait();
        };
        // Recovery polls get zero-millisecond intervals so a recovery case does not sleep between
        // tries.
        FTimings.RecoveryPolls.Remount = {3, std::chrono::milliseconds(0)};
        FTimings.RecoveryPolls.Listing = {3, std::chrono::milliseconds(0)};
        FTimings.RecoveryPolls.ServerMount = {3, std::chrono::milliseconds(0)};
        TDateTime today = 0;
        TryEncodeDate(2026, 3, 14, today);
        // Fixed time for the whole case; the destructor returns to the real clock so later cases
        // are unaffected.
        Clock::SetFixed(today + EncodeTime(9, 5, 7, 42));
    }
    ~ToolsBaseTest() override { Clock::SetFixed(std::nullopt); }

    void SetFixedEngineSettings() const {
        // The values the module keeps; NET DIR names the existing root with a trailing slash, so
        // nothing gets rewritten.
        SetEngineValue(LocalShare, "TRUE");
        SetEngineValue(SharedMemSize, "8192");
        SetEngineValue(NetDir, Root().string() + "/");
    }
    auto CreateModule() { return CreateDataModule<TdmToolsBase>(FTimings); }
    std::string ExpectedPrivateDir() const {
        // The per-run directory the module is expected to create, and later remove, under the
        // runtime directory.
        return (RuntimeDir() / "tarvello" / "temp" / "diDeravivoz95742").string();
    }

    TToolsBaseTimings FTimings;
    std::vector<std::chrono::milliseconds> FWaits;
    std::function<void()> FDuringWait;
};

} // namespace

TEST_F(ToolsBaseTest, AClubWithItsConfigurationGetsAPrivateDirectoryForTheRun) {
    MakeConfigDir();
    SetFixedEngineSettings();
    auto module = CreateModule();
    EXPECT_TRUE(FUI.Script.Boxes.empty());
    EXPECT_EQ(module->DataRootDir, Root().string() + "/");
    EXPECT_EQ(Session().PrivateDir(), ExpectedPrivateDir());
    EXPECT_TRUE(fs::is_directory(ExpectedPrivateDir()));
    // Masked with perms::all so only read, write and execute bits are compared: the owner's alone.
    EXPECT_EQ(fs::status(ExpectedPrivateDir()).permissions() & fs::perms::all,
              fs::perms::owner_all);
    EXPECT_TRUE(Session().Active());
    EXPECT_TRUE(module->getOutTimer.isActive());
    EXPECT_TRUE(FRunner.Commands.empty());
    EXPECT_EQ(EngineValue(NetDir), Root().string() + "/");

    // Destroying the module ends the session and removes the empty private directory at the first
    // try, so no wait is recorded.
    module.reset();
    EXPECT_FALSE(Session().Active());
    EXPECT_FALSE(fs::exists(ExpectedPrivateDir()));
    EXPECT_TRUE(FWaits.empty());
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

TEST_F(ToolsBaseTest, EngineSettingsAreKeptAtTheirFixedValues) {
    MakeConfigDir();
    // Where a missing or blank NET DIR must end up: the mount point of the data directory, with a
    // trailing backslash.
    const std::string dataDrive = WithTrailingBackslash(MountPointOf(DataDir()).string());
    const std::string elsewhere = RuntimeDir().string();
    const std::string verificationError = "Error setting database engine parameters";
    struct TCase {
        const char* Name;
        std::optional<std::string> LocalShare, SharedMemSize, NetDir;
        std::optional<std::string> ExpectLocalShare, ExpectSharedMemSize, ExpectNetDir;
        std::vector<std::string> Boxes;
    };
    // "tRuE" survives, so LOCAL SHARE is compared without regard to case; "08192" is rewritten, so
    // SHAREDMEMSIZE is compared as text, not as a number. An absent key is not created: it stays
    // absent, the other keys are still corrected, and one plain box with the verification error
    // appears.
    const TCase cases[] = {
        {"true in any case is kept", "tRuE", "8192", elsewhere, "tRuE", "8192", elsewhere, {}},
        {"false is rewritten", "false", "8192", elsewhere, "TRUE", "8192", elsewhere, {}},
        {"08192 is rewritten", "TRUE", "08192", elsewhere, "TRUE", "8192", elsewhere, {}},
        {"4096 is rewritten", "TRUE", "4096", elsewhere, "TRUE", "8192", elsewhere, {}},
        {"a missing net dir is replaced by the data drive",
         "TRUE",
         "8192",
         "/no/such/netdir/",
         "TRUE",
         "8192",
         dataDrive,
         {}},
        {"a blank net dir is replaced", "TRUE", "8192", "   ", "TRUE", "8192", dataDrive, {}},
        {"an existing net dir elsewhere is kept",
         "TRUE",
         "8192",
         elsewhere + "/",
         "TRUE",
         "8192",
         elsewhere + "/",
         {}},
        {"absent local share",
         std::nullopt,
         "4096",
         elsewhere,
         std::nullopt,
         "8192",
         elsewhere,
         {verificationError}},
        {"absent shared memory size",
         "false",
         std::nullopt,
         elsewhere,
         "TRUE",
         std::nullopt,
         elsewhere,
         {verificationError}},
        {"absent net dir",
         "TRUE",
         "8192",
         std::nullopt,
         "TRUE",
         "8192",
         std::nullopt,
         {verificationError}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an engine file holding only the alias and the case's own keys.
        fs::remove(Root() / "engine.cfg");
        Session().AddStandardAlias("diDerAvIvoz", DataDir().string());
        if (c.LocalShare)
            SetEngineValue(LocalShare, *c.LocalShare);
        if (c.SharedMemSize)
            SetEngineValue(SharedMemSize, *c.SharedMemSize);
        if (c.NetDir)
            SetEngineValue(NetDir, *c.NetDir);
        FUI.Script.Boxes.clear();
        // The module is a temporary, created and destroyed within this statement, so the checks
        // see what both steps left behind.
        CreateModule();
        EXPECT_EQ(EngineValue(LocalShare), c.ExpectLocalShare);
        EXPECT_EQ(EngineValue(SharedMemSize), c.ExpectSharedMemSize);
        EXPECT_EQ(EngineValue(NetDir), c.ExpectNetDir);
        std::vector<std::string> boxes;
        for (const TRecordedBox& box : FUI.Script.Boxes) {
            EXPECT_EQ(box.Kind, TBoxKind::Plain);
            boxes.push_back(box.Text);
        }
        EXPECT_EQ(boxes, c.Boxes);
    }
}

TEST_F(ToolsBaseTest, AMissingConfigurationDirectoryShowsTheRecoveryDialogThenTheError) {
    SetFixedEngineSettings();
    MakeUserTable(); // the data is there: the dialog has nothing to run
    bool dialogShown = false;
    WhenModal([&dialogShown](QWidget& dialog) {
        // Records only whether the expected dialog was the one shown; closing it lets module
        // creation carry on.
        dialogShown = dialog.windowTitle() == "ZarOv Data Not Found";
        CloseTheDialog(dialog);
    });
    auto module = CreateModule();
    EXPECT_TRUE(dialogShown);
    // No recovery command is started because the data is already present.
    EXPECT_TRUE(FRunner.Commands.empty());
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(FUI.Script.Boxes[0].Text,
              "Path to configuration files \"" + Root().string() + "/config/\" does not exist.");
    // The error is shown, but the application is not asked to terminate.
    EXPECT_EQ(FUI.Script.TerminationRequests, 0);
    // The session set-up was skipped; the monitor watches all the same.
    EXPECT_EQ(Session().PrivateDir(), "");
    EXPECT_EQ(module->DataRootDir, Root().string() + "/");
    EXPECT_TRUE(module->getOutTimer.isActive());

    // Nothing was set up, so there is nothing to remove and nothing to report.
    module.reset();
    EXPECT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_TRUE(FWaits.empty());
}

TEST_F(ToolsBaseTest, ARecoveryThatBringsTheShareBackLetsTheSetUpRun) {
    SetFixedEngineSettings();
    // Starting any command makes the data and configuration appear, so the first recovery step
    // succeeds and no further one is needed.
    FRunner.OnStart = [this](const TCommand&) {
        MakeUserTable();
        MakeConfigDir();
    };
    WhenModal(CloseTheDialog);
    auto module = CreateModule();
    ASSERT_EQ(FRunner.Commands.size(), 1u); // the remount, which did it
    EXPECT_TRUE(FUI.Script.Boxes.empty());
    // With the configuration back, the normal set-up runs and makes the private directory.
    EXPECT_EQ(Session().PrivateDir(), ExpectedPrivateDir());
}

TEST_F(ToolsBaseTest, ThePrivateDirectoryIsRemovedWithOneRetryAfterASecond) {
    struct TCase {
        const char* Name;
        bool InUse;           // a file is left in the directory
        bool FreedDuringWait; // and goes while the module waits
        size_t Waits;
        std::vector<std::string> Boxes;
    };
    // An empty directory goes at the first try with no wait. A leftover file removed during the
    // single 1000 ms wait lets the second try succeed. A file still there after it leaves the
    // directory in place and shows one box.
    const TCase cases[] = {
        {"empty: removed at once", false, false, 0, {}},
        {"freed in the meantime: removed at the second attempt", true, true, 1, {}},
        {"still in use", true, false, 1, {"Unable to delete Temp Files."}},
    };
    MakeConfigDir();
    SetFixedEngineSettings();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        FWaits.clear();
        FUI.Script.Boxes.clear();
        auto module = CreateModule();
        // The leftover file is written after creation, inside the directory the module made.
        const fs::path leftOver = fs::path(Session().PrivateDir()) / "etilqs_leftover";
        if (c.InUse)
            WriteFileBytes(leftOver, "x");
        // Set before reset because the wait happens during destruction; it captures the case by
        // reference, which outlives the reset.
        FDuringWait = [&] {
            if (c.FreedDuringWait)
                fs::remove(leftOver);
        };
        module.reset();
        EXPECT_EQ(FWaits.size(), c.Waits);
        for (std::chrono::milliseconds wait : FWaits)
            EXPECT_EQ(wait, std::chrono::milliseconds(1000));
        std::vector<std::string> boxes;
        for (const TRecordedBox& box : FUI.Script.Boxes)
            boxes.push_back(box.Text);
        EXPECT_EQ(boxes, c.Boxes);
        EXPECT_EQ(fs::exists(ExpectedPrivateDir()), c.InUse && !c.FreedDuringWait);
        // Removes whatever a failed removal left, so the next case starts from nothing.
        fs::remove_all(ExpectedPrivateDir());
    }
}

TEST_F(ToolsBaseTest, TheMonitorRunsFromCreationEvenWhenTheHandlerStopsEarly) {
    fs::remove(Root() / "engine.cfg"); // no alias at all
    // Created without the fixture's timings.
    auto module = CreateDataModule<TdmToolsBase>();
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    // The error box names the missing alias.
    EXPECT_NE(FUI.Script.Boxes[0].Text.find("diDeravIvoz"), std::string::npos);
    EXPECT_EQ(module->DataRootDir, "");
    EXPECT_TRUE(module->getOutTimer.isActive());
    // The monitor starts at creation with a 30000 ms interval even though set-up stopped at the
    // missing alias; the 60000 ms exit timer is configured but not started.
    EXPECT_EQ(module->getOutTimer.interval(), 30000);
    EXPECT_FALSE(module->ExitTimer.isActive());
    EXPECT_EQ(module->ExitTimer.interval(), 60000);
    EXPECT_EQ(module->MonitorState(), TMonitorState::Watching);
}
