// Names that other people choose: a workstation name typed at the prompt or found in
// DAD.INI, and the alias's PATH. Shell metacharacters, "..", blanks and letters outside
// ASCII are plain text to the tool: nothing runs, and nothing is written outside the
// club's directories.
#include "ConfigFixture.h"

#include "club/ClubTables.h"
#include "config/TextHelpers.h"
#include "config/TlsIniFile.h"
#include "database/Query.h"
#include "database/Session.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// Run by a shell, each part would leave a file named VITALSTEP_RAN.
const std::string HostileText = "$(touch VITALSTEP_RAN) `touch VITALSTEP_RAN`; touch "
                                "VITALSTEP_RAN | > VITALSTEP_RAN & \"*?\" Ünïcødé ..";
const std::string Hostile = "../" + HostileText;

// Every file under a directory with its bytes.
std::map<fs::path, std::string> FilesUnder(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[entry.path()] = ReadFileBytes(entry.path());
    return files;
}

bool RanAnything(const fs::path& root) {
    if (fs::exists(fs::current_path() / "VITALSTEP_RAN"))
        return true;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename() == "VITALSTEP_RAN")
            return true;
    return false;
}

std::string Names(const std::map<fs::path, std::string>& files) {
    std::string names;
    for (const auto& [path, bytes] : files)
        names += path.string() + "\n";
    return names;
}

} // namespace

TEST(HostileNames, ATypedWorkstationNameBecomesAFileNameInTheConfigDirectory) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), "[General]\nClubName=Riverside\n");
    club.UI.PromptAnswers = {Hostile};
    const TtlsIniFile store;
    const std::string name = SafeFileName(Hostile);
    EXPECT_EQ(name.find('/'), std::string::npos);
    EXPECT_EQ(store.WorkstationFile(), club.ConfigDir().string() + "/" + name + ".INI");
    EXPECT_EQ(fs::path(store.WorkstationFile()).parent_path(), club.ConfigDir());
    EXPECT_EQ(ReadProfileString(club.DadIni(), "WorkStations", club.Key()), name);
    // DAD.INI gained the line; the configuration directory holds nothing else.
    const auto files = FilesUnder(club.ConfigDir());
    EXPECT_EQ(files.size(), 1u) << Names(files);
    EXPECT_FALSE(RanAnything(club.Root()));
}

TEST(HostileNames, ANameOtherComputersWroteIsOnlyEverRead) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), "[General]\nClubName=Riverside\n[WorkStations]\n" + club.Key() +
                                      "=" + Hostile + "/../../../outside\n");
    const auto before = FilesUnder(club.Root());
    const TtlsIniFile store;
    EXPECT_TRUE(club.UI.PromptCaptions.empty());
    EXPECT_EQ(store.ReadString("General", "ClubName"), "Riverside");
    EXPECT_EQ(FilesUnder(club.Root()), before);
    EXPECT_FALSE(RanAnything(club.Root()));
}

TEST(HostileNames, AnAliasPathIsAPlainPath) {
    TConfigFixture club("", "");
    const fs::path clubDir = club.Root() / HostileText;
    const fs::path data = clubDir / "Data";
    fs::create_directories(data);
    fs::create_directories(clubDir / "Config");
    WriteFileBytes(clubDir / "Config" / "DAD.INI",
                   "[General]\nClubName=Riverside\n[WorkStations]\n" + club.Key() + "=Desk\n");
    std::vector<std::string> visits = ClubTables::Definition("ckusage").CreateSql;
    visits.push_back("INSERT INTO ckusage VALUES (7, 46023.5)");
    ExecTableFile(data / "ckusage.db", visits);
    // The PATH walks in and out of the club's directory by "..".
    Session().AddStandardAlias("diDerAvIvoz", (clubDir / ".." / HostileText / "Data").string());
    const auto before = FilesUnder(club.Root());

    const TtlsIniFile store;
    EXPECT_TRUE(fs::equivalent(store.ConfigDir(), clubDir / "Config"));
    EXPECT_EQ(store.ReadString("General", "ClubName"), "Riverside");
    TQuery query;
    query.SetDatabaseName("diDerAvIvoz");
    query.SQL() = {"select c.leadid from ckusage c"};
    query.Open();
    ASSERT_FALSE(query.Eof());
    EXPECT_EQ(query.FieldByName("leadid").AsString(), "7");
    query.Close();
    EXPECT_EQ(FilesUnder(club.Root()), before);
    EXPECT_FALSE(RanAnything(club.Root()));
}
