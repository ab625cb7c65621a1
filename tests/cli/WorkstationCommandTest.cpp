/*
 * Tests the clubdb workstation command, which writes this computer's machine key under a
 * workstation name into the WorkStations section of DAD.INI in the club's configuration directory.
 * The tests cover a first registration, a later run that keeps the existing name, a name that is
 * already taken, a missing configuration directory and a wrong number of arguments.
 */
#include "cli/ClubDbCommand.h"
#include "config/WorkstationRegistration.h"
#include "platform/MachineIdentifier.h"
#include "tests/cli/CommandRun.h"
#include "tests/club/ClubFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TCommandRun ClubDb(const std::vector<std::string>& args) {
    return RunCommand(RunClubDb, args);
}

class WorkstationCommand : public ::testing::Test {
protected:
    TClubFixture Club;
    fs::path DadIni = Club.DataDir().parent_path() / "config" / "DAD.INI";
    // The key of the computer running the test, so the expected file contents can be built.
    std::string Key = MachineKey(MachineIdentifier());

    void SetUp() override { fs::create_directory(DadIni.parent_path()); }
};

} // namespace

TEST_F(WorkstationCommand, RegistersThisComputerOnceAndThenKeepsItsName) {
    // The other workstation entry has to survive byte for byte; the new entry is appended after
    // it, at the end of the file.
    const std::string before = "[General]\nClubName=Riverside\n\n[WorkStations]\n0A0B0C0D=Office\n";
    WriteFileBytes(DadIni, before);
    const TCommandRun first = ClubDb({"workstation", " Front Desk"});
    EXPECT_EQ(first.Status, 0) << first.Err;
    EXPECT_NE(first.Out.find("registered as _Front_Desk"), std::string::npos) << first.Out;
    // The name " Front Desk" becomes "_Front_Desk": the leading space and the inner space each
    // turn into an underscore.
    const std::string after = before + Key + "=_Front_Desk\n";
    EXPECT_EQ(ReadFileBytes(DadIni), after);

    // A second run with a different name succeeds but changes nothing, and reports the name
    // already stored.
    const TCommandRun second = ClubDb({"workstation", "Other"});
    EXPECT_EQ(second.Status, 0) << second.Err;
    EXPECT_NE(second.Out.find("already registered as _Front_Desk"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(DadIni), after);
}

TEST_F(WorkstationCommand, ATakenNameFailsAndChangesNothing) {
    // "Front Desk" becomes "Front_Desk", which differs from the stored "front_desk" only in case
    // and still counts as taken.
    const std::string before = "[WorkStations]\n0A0B0C0D=front_desk\n";
    WriteFileBytes(DadIni, before);
    const TCommandRun run = ClubDb({"workstation", "Front Desk"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Err, "clubdb: This workstation name is already in use.\n");
    EXPECT_EQ(ReadFileBytes(DadIni), before);
}

TEST_F(WorkstationCommand, WithoutAClubOrANameItFails) {
    // SetUp created this directory and nothing else is in it, so remove can delete it.
    fs::remove(DadIni.parent_path());
    const TCommandRun noConfig = ClubDb({"workstation", "Desk"});
    EXPECT_EQ(noConfig.Status, 1);
    EXPECT_EQ(noConfig.Err, "clubdb: Path to configuration files \"" +
                                (Club.DataDir().parent_path() / "Config").string() +
                                "/\" does not exist.\n");
    // Status 2 marks a usage error: the name is missing or there is one argument too many.
    EXPECT_EQ(ClubDb({"workstation"}).Status, 2);
    EXPECT_EQ(ClubDb({"workstation", "a", "b"}).Status, 2);
}
