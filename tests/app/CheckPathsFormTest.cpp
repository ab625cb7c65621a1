/*
 * Drives the data-not-found dialog through a scripted command runner and scripted boxes. Building
 * the form checks for user.db in the data directory. When the file is missing, the form runs a
 * remount command and then a server-list command that writes a listing file into the runtime
 * directory. It fills its list with the server lines of that listing. OK mounts the chosen
 * server's share and Close leaves everything as it is; a missing listing shows a box and asks for
 * the run to end. Each test sets FRunner.OnStart before building the form, to act out what a
 * command would bring about.
 */
#include "app/CheckPathsForm.h"
#include "ClubDirs.h"
#include "app/NetworkCommands.h"
#include "platform/MountPoint.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A listing with a header, a ruler, two server lines that begin with two backslashes (one with a
// remark) and a trailer. Its lines end in CRLF, and the CR must not reach the list items.
const char NetViewListing[] = "Server Name            Remark\r\n"
                              "\r\n"
                              "-------------------------------------------------\r\n"
                              "\\\\FRONTDESK            Front desk PC\r\n"
                              "\\\\BACKOFFICE\r\n"
                              "The command completed successfully.\r\n";

// Quick waits: the scripted runner brings its files at once, or never.
TRecoveryPolls QuickPolls() {
    TRecoveryPolls polls;
    // Remount, Listing and ServerMount each get three polls with no delay. The scripted runner has
    // written any file before the first poll, so the later polls only run when nothing comes.
    polls.Remount = {3, std::chrono::milliseconds(0)};
    polls.Listing = {3, std::chrono::milliseconds(0)};
    polls.ServerMount = {3, std::chrono::milliseconds(0)};
    polls.OpenRetries = 5;
    return polls;
}

// Collects the item texts in row order, so a whole list can be compared with one expected vector.
std::vector<std::string> Items(const QListWidget& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.count(); ++i)
        items.push_back(list.item(i)->text().toStdString());
    return items;
}

// Each test gets a fresh club from TClubDirs with no user.db unless the test makes it. By default,
// then, building the form starts the search.
class CheckPathsFormTest : public ::testing::Test, protected TClubDirs {
protected:
    // The mount point that holds user.db. The form passes it to both the remount and the server
    // mount commands, so expected arguments are built from it.
    std::string DataDrive() const { return MountPointOf(DataDir() / "user.db").string(); }

    // The remount brings nothing; the listing command writes listing.
    void ListServers(const std::string& listing) {
        // Only the listing command carries an OutputFile, and that is how the two commands are
        // told apart. The listing is written to whatever path the form asks for.
        FRunner.OnStart = [listing](const TCommand& command) {
            if (!command.OutputFile.empty())
                WriteFileBytes(command.OutputFile, listing);
        };
    }
};

} // namespace

// With user.db present no search runs, so only layout and texts are checked. DataPath is the data
// directory with a trailing slash.
TEST_F(CheckPathsFormTest, ShowsItsWindowAndTexts) {
    MakeUserTable();
    TChkPathsFrm form(QuickPolls());
    EXPECT_EQ(form.windowTitle(), "ZarOv Data Not Found");
    EXPECT_EQ(form.Label1->text().toStdString(),
              "The ZarOv data could not be found.   Please select the server from the list "
              "below.   If your server is not listed.  You probably have lost connection to "
              "the network.  Close all programs, restart your computer and log into Windows.");
    EXPECT_TRUE(form.Label1->wordWrap());
    EXPECT_EQ(form.lbChoices->geometry(), QRect(19, 99, 473, 249));
    EXPECT_EQ(form.bbSave->text(), "OK");
    EXPECT_TRUE(form.bbSave->isDefault());
    EXPECT_EQ(form.bbSave->geometry(), QRect(328, 360, 75, 25));
    EXPECT_EQ(form.bbClose->text(), "&Close");
    EXPECT_EQ(form.bbClose->geometry(), QRect(416, 360, 75, 25));
    EXPECT_EQ(form.pnNetSet->geometry(), form.rect());
    EXPECT_EQ(form.DataPath(), DataDir().string() + "/");
}

// The check for user.db ignores letter case, so USER.DB counts and neither the remount nor the
// listing command starts.
TEST_F(CheckPathsFormTest, WithTheDataPresentNoCommandRunsAndTheListIsEmpty) {
    // Found whatever the letter case of its name.
    WriteFileBytes(DataDir() / "USER.DB", "");
    TChkPathsFrm form(QuickPolls());
    EXPECT_TRUE(FRunner.Commands.empty());
    EXPECT_EQ(form.lbChoices->count(), 0);
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

TEST_F(CheckPathsFormTest, ARemountThatBringsTheDataBackEndsTheSearch) {
    FRunner.OnStart = [this](const TCommand&) { MakeUserTable(); };
    TChkPathsFrm form(QuickPolls());
    ASSERT_EQ(FRunner.Commands.size(), 1u);
    EXPECT_EQ(FRunner.Commands[0].Arguments, (std::vector<std::string>{"mount", DataDrive()}));
    EXPECT_TRUE(FRunner.Commands[0].OutputFile.empty());
    EXPECT_EQ(form.lbChoices->count(), 0);
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

// Each case runs the remount and then the listing. Server lines lose their leading blanks and CR
// but keep their remark and inner tabs. Header, workgroup and trailer lines are dropped, and the
// listing file is removed after reading.
TEST_F(CheckPathsFormTest, ListsTheServerLinesOfTheListingAndDeletesIt) {
    struct TCase {
        const char* Name;
        std::string Listing;
        std::vector<std::string> Servers;
    };
    const TCase cases[] = {
        {"header, empty line, two servers, remark",
         NetViewListing,
         {"\\\\FRONTDESK            Front desk PC", "\\\\BACKOFFICE"}},
        {"indented server lines under a workgroup",
         "CLUB\n\t\\\\NAS            \t\tClub files\n",
         {"\\\\NAS            \t\tClub files"}},
        {"no servers", "There are no entries in the list.\n", {}},
        {"empty listing", "", {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // One fixture serves all the cases, so the commands of the previous case are cleared to
        // keep the indexes at 0 and 1.
        FRunner.Commands.clear();
        ListServers(c.Listing);
        TChkPathsFrm form(QuickPolls());
        EXPECT_EQ(Items(*form.lbChoices), c.Servers);
        ASSERT_EQ(FRunner.Commands.size(), 2u);
        EXPECT_EQ(FRunner.Commands[1].Arguments, (std::vector<std::string>{"smbtree", "-N", "-S"}));
        // The runner gets exactly the path ListingFile returns. That path lies in the temporary
        // XDG_RUNTIME_DIR set up by the fixture.
        EXPECT_EQ(FRunner.Commands[1].OutputFile, TChkPathsFrm::ListingFile().string());
        EXPECT_EQ(TChkPathsFrm::ListingFile().parent_path(), RuntimeDir());
        EXPECT_FALSE(fs::exists(TChkPathsFrm::ListingFile()));
        // An empty or entry-less listing still counts as read: no box appears and no request is
        // made to end the run.
        EXPECT_TRUE(FUI.Script.Boxes.empty());
        EXPECT_EQ(FUI.Script.TerminationRequests, 0);
    }
}

// The scripted runner writes nothing here, so the stale server line must not show up. The form
// reports that no list could be formed, as if no listing existed.
TEST_F(CheckPathsFormTest, AnOldListingIsNotTakenForTheNewOne) {
    WriteFileBytes(TChkPathsFrm::ListingFile(), "\\\\STALE  from an earlier run\n");
    TChkPathsFrm form(QuickPolls());
    EXPECT_EQ(form.lbChoices->count(), 0);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "Unable to form a list of servers.");
}

// The share name is the text before the first blank or tab, with the backslashes kept. A line with
// neither is taken whole.
TEST(ServerShareName, IsTheLineUpToItsFirstBlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"\\\\FRONTDESK            Front desk PC", "\\\\FRONTDESK"},
        {"\\\\BACKOFFICE", "\\\\BACKOFFICE"},
        {"\\\\NAS\t\tClub files", "\\\\NAS"},
    };
    for (const auto& [line, name] : cases)
        EXPECT_EQ(TChkPathsFrm::ServerShareName(line), name) << line;
}

// For each row, OK mounts //NAME/c over the data drive, with the two leading backslashes turned
// into forward slashes. A listing planted before the click is gone afterwards. The result goes
// from the Rejected set here to Accepted. user.db is removed at the end so the next row's mount
// must bring it back.
TEST_F(CheckPathsFormTest, OKMountsTheChosenServersShareAndDeletesTheListing) {
    ListServers(NetViewListing);
    TChkPathsFrm form(QuickPolls());
    for (const auto& [row, share] :
         {std::pair{0, "//FRONTDESK/c"}, std::pair{1, "//BACKOFFICE/c"}}) {
        FRunner.Commands.clear();
        // The mount creates user.db, acting out a share that brings the data back.
        FRunner.OnStart = [this](const TCommand&) { MakeUserTable(); };
        WriteFileBytes(TChkPathsFrm::ListingFile(), "left behind");
        form.lbChoices->setCurrentRow(row);
        form.setResult(QDialog::Rejected);
        form.bbSave->click();
        ASSERT_EQ(FRunner.Commands.size(), 1u);
        EXPECT_EQ(FRunner.Commands[0].Arguments,
                  (std::vector<std::string>{"mount", "-t", "cifs", share, DataDrive()}));
        EXPECT_FALSE(fs::exists(TChkPathsFrm::ListingFile()));
        EXPECT_EQ(form.result(), QDialog::Accepted);
        fs::remove(DataDir() / "user.db");
    }
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

// With no row selected, OK starts no command but still accepts.
TEST_F(CheckPathsFormTest, OKWithoutAChosenServerOnlyCloses) {
    ListServers(NetViewListing);
    TChkPathsFrm form(QuickPolls());
    FRunner.Commands.clear();
    form.lbChoices->clearSelection();
    form.bbSave->click();
    EXPECT_TRUE(FRunner.Commands.empty());
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

// Close is clicked inside the running modal loop, found by its object name, so the dialog's own
// reject ends ShowModal.
TEST_F(CheckPathsFormTest, CloseRunsNoCommandAndDoesNotEndTheRun) {
    ListServers(NetViewListing);
    TChkPathsFrm form(QuickPolls());
    FRunner.Commands.clear();
    form.lbChoices->setCurrentRow(0);
    WhenModal([](QWidget& dialog) {
        auto* close = dialog.findChild<QPushButton*>("bbClose");
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton);
    });
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
    EXPECT_TRUE(FRunner.Commands.empty());
    EXPECT_EQ(FUI.Script.TerminationRequests, 0);
}

// When no listing ever appears, the form shows a plain box and requests termination while it is
// being built. ShowModal then returns Rejected without waiting. The 3 s watchdog rejects the
// dialog so that a dialog which does wait fails the test instead of hanging it.
TEST_F(CheckPathsFormTest, NoListingEndsTheRunAndTheDialogDoesNotWait) {
    TChkPathsFrm form(QuickPolls()); // the runner brings nothing
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Plain);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "Unable to form a list of servers.");
    EXPECT_EQ(FUI.Script.TerminationRequests, 1);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&form] {
        ADD_FAILURE() << "the dialog waited for input";
        form.reject();
    });
    watchdog.start(3000);
    EXPECT_EQ(form.ShowModal(), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
}

// A directory sits at the listing path: it exists but cannot be read as a file. This gives a
// warning box instead of the plain one, and the run is not ended.
TEST_F(CheckPathsFormTest, AListingThatCannotBeOpenedShowsFileAccessError) {
    FRunner.OnStart = [](const TCommand& command) {
        if (!command.OutputFile.empty())
            fs::create_directory(command.OutputFile); // there, but no file to read
    };
    TChkPathsFrm form(QuickPolls());
    EXPECT_EQ(form.lbChoices->count(), 0);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Warning);
    EXPECT_EQ(FUI.Script.Boxes[0].Caption, "Warning");
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "File access error");
    EXPECT_EQ(FUI.Script.TerminationRequests, 0);
}

// The runner receives an argument vector, not a command line. The name stays a single element,
// unchanged apart from its leading backslashes.
TEST_F(CheckPathsFormTest, AServerNameWithShellMetacharactersStaysOneArgument) {
    const std::string hostile = "\\\\x;touch${IFS}canary|rm`id`$(touch${IFS}canary)&&reboot";
    ListServers(hostile + "  remark\n");
    TChkPathsFrm form(QuickPolls());
    FRunner.Commands.clear();
    form.lbChoices->setCurrentRow(0);
    form.bbSaveClick();
    ASSERT_EQ(FRunner.Commands.size(), 1u);
    EXPECT_EQ(FRunner.Commands[0].Arguments,
              (std::vector<std::string>{"mount", "-t", "cifs", "//" + hostile.substr(2) + "/c",
                                        DataDrive()}));
}

// Uses the real runner and a server mount template of touch TARGET/{SERVER}. Exactly one file,
// named with the whole server name, must appear in target, and no canary may appear in the working
// directory.
TEST_F(CheckPathsFormTest, TheRealRunnerHandsAHostileServerNameOverLiterally) {
    TTempDir work;
    const fs::path previous = fs::current_path();
    fs::current_path(work.Path()); // where a shell would have made its canary
    const fs::path target = work / "target";
    fs::create_directory(target);
    SetEngineValue(ServerMountCommandSetting, "touch " + target.string() + "/{SERVER}");
    const std::string name = "x;touch${IFS}canary|`touch${IFS}canary`$(touch${IFS}canary)";
    ListServers("\\\\" + name + "  remark\n");
    TChkPathsFrm form(QuickPolls());
    form.lbChoices->setCurrentRow(0);
    // The switch comes only after the form is built, so the remount and listing still went through
    // the scripted runner.
    SetCommandRunner(nullptr);
    form.bbSaveClick();
    const fs::path made = target / name;
    // The command may finish after bbSaveClick returns, so the file is polled for up to 500 × 10
    // ms = 5 s.
    for (int i = 0; i < 500 && !fs::exists(made); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The working directory is put back before the checks, so later tests run where they started.
    fs::current_path(previous);
    EXPECT_TRUE(fs::exists(made));
    EXPECT_FALSE(fs::exists(work / "canary"));
    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 1);
}

// Templates are split on blanks and double quotes first and the placeholders filled in afterwards,
// so a value with blanks or quotes stays inside its argument. An unknown placeholder stays as
// written. A pair of quotes gives an empty argument, and an empty template gives no arguments.
TEST(NetworkCommands, TemplatesAreSplitBeforeThePlaceholdersAreFilledIn) {
    struct TCase {
        std::string Template;
        std::vector<std::string> Arguments;
    };
    const TPlaceholders values = {{"MOUNTPOINT", "/mnt/my club \"x\""}, {"SERVER", "A B"}};
    const TCase cases[] = {
        {"mount {MOUNTPOINT}", {"mount", "/mnt/my club \"x\""}},
        {"  mount   -t cifs //{SERVER}/c {MOUNTPOINT} ",
         {"mount", "-t", "cifs", "//A B/c", "/mnt/my club \"x\""}},
        {"\"/opt/club tools/remount\" --at={MOUNTPOINT}",
         {"/opt/club tools/remount", "--at=/mnt/my club \"x\""}},
        {"echo \"\" {UNKNOWN}", {"echo", "", "{UNKNOWN}"}},
        {"", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ExpandCommandTemplate(c.Template, values), c.Arguments) << c.Template;
}

// Site settings replace the commands. The remount template becomes the given program plus the data
// drive. The empty list command is still recorded, with no arguments, and ends in the box saying
// no list could be formed.
TEST_F(CheckPathsFormTest, ASiteSetsItsOwnCommandsOrNone) {
    SetEngineValue(RemountCommandSetting, "/usr/local/sbin/club-remount {MOUNTPOINT}");
    SetEngineValue(ServerListCommandSetting, "");
    TChkPathsFrm form(QuickPolls());
    ASSERT_EQ(FRunner.Commands.size(), 2u);
    EXPECT_EQ(FRunner.Commands[0].Arguments,
              (std::vector<std::string>{"/usr/local/sbin/club-remount", DataDrive()}));
    EXPECT_TRUE(FRunner.Commands[1].Arguments.empty()); // nothing that could run
    EXPECT_EQ(FUI.Script.Boxes.size(), 1u);
}
