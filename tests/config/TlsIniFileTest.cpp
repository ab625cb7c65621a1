/*
 * Tests the layered settings store built from the club's DAD.INI and this workstation's own file,
 * both found through the database alias's PATH. ClubFile and WorkstationFile give the two layers
 * overlapping keys, so each precedence kind in the settings catalogue can be told apart, and the
 * fixture's recorded prompts show whether construction asked for a name. Further tests cover where
 * the configuration directory is looked for, that construction leaves DAD.INI byte for byte except
 * for a new registration line, the errors and the global store's life, and how the catalogue text
 * is parsed.
 */
#include "ConfigFixture.h"

#include "config/SettingsCatalogue.h"
#include "config/TlsIniFile.h"
#include "database/Session.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// The club's file, with this computer registered as Front_Desk.
std::string ClubFile(const std::string& key) {
    // Besides this computer's line, the file holds a key with no precedence (Undeclared), a
    // section the store does not load (Custom) and empty values, so each reading rule has a key
    // that shows it.
    return "[General]\n"
           "ClubName=Riverside Fitness\n"
           "ReceiptPrinter=Club printer\n"
           "CashDrawerPort=\n"
           "ShowTips=0\n"
           "LastLogin=Mary\n"
           "WindowLayout=Maximized\n"
           "ClubAddress=\n"
           "Undeclared=from the club\n"
           "[WorkStations]\n" +
           key +
           "=Front_Desk\n"
           "[Telephone]\n"
           "AreaCode=555\n"
           "[Setup]\n"
           "CheckInSound=0\n"
           "[Custom]\n"
           "X=1\n";
}

// Some values here must never be returned because their precedence excludes this layer, such as
// ClubName and LastLogin. The empty ones test falling through to the next layer.
const char* const WorkstationFile = "[General]\n"
                                    "ClubName=Workstation's club\n"
                                    "ReceiptPrinter=Desk printer\n"
                                    "CashDrawerPort=\n"
                                    "GridFont=Tahoma\n"
                                    "LastLogin=Bob\n"
                                    "[Telephone]\n"
                                    "DialPrefix=\n"
                                    "[Setup]\n"
                                    "CheckInSound=\n";

struct TReadCase {
    const char* Section;
    const char* Key;
    const char* Expected;
    const char* Why;
};

} // namespace

TEST(TtlsIniFile, ReadStringFollowsEachKeysPrecedence) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), ClubFile(club.Key()));
    WriteFileBytes(club.ConfigDir() / "Front_Desk.INI", WorkstationFile);
    const TtlsIniFile store;
    // The letters in each Why name the layers a key may come from, first to last: U the user's
    // file, W the workstation's, S the club's, with the catalogue default after them. An empty
    // value counts as absent and passes to the next layer.
    const TReadCase cases[] = {
        {"General", "ClubName", "Riverside Fitness", "S: the workstation is not asked"},
        {"General", "clubname", "Riverside Fitness", "keys in any case"},
        {"general", "ClubName", "", "sections exactly"},
        {"General", "ReceiptPrinter", "Desk printer", "WS: the workstation wins"},
        {"General", "CashDrawerPort", "COM1", "WS: both empty, the default"},
        {"Setup", "CheckInSound", "0", "WS: an empty workstation value falls to the club's"},
        {"Telephone", "DialPrefix", "9", "WS: empty workstation value, the default"},
        {"General", "ShowTips", "0", "UWS: the club's value beats the default"},
        {"General", "GridFont", "Tahoma", "UWS: the workstation"},
        {"Settings", "PrinterFont", "Arial", "UWS: the default"},
        {"General", "WindowLayout", "Maximized", "US: the club"},
        {"General", "LastLogin", "", "U: the user layer is never loaded"},
        {"General", "ClubAddress", "", "an empty default adds nothing"},
        {"General", "BackupDays", "7", "S: the default"},
        {"Telephone", "AreaCode", "555", "S: another section"},
        {"General", "Undeclared", "", "no precedence, no answer"},
        {"MemberManagement", "RenewalNotice", "", "a default without precedence"},
        {"Custom", "X", "", "sections outside the store are not loaded"},
        {"WorkStations", "Front_Desk", "", "WorkStations is no settings section"},
        {"SINGLESITEBILLING", "Anything", "", "a section without keys"},
    };
    for (const TReadCase& c : cases)
        EXPECT_EQ(store.ReadString(c.Section, c.Key), c.Expected) << c.Why;
    // Front_Desk is registered in ClubFile, so none of these reads prompted for a name.
    EXPECT_TRUE(club.UI.PromptCaptions.empty());
}

TEST(TtlsIniFile, FilesAndDirectoryFollowFromTheAlias) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), ClubFile(club.Key()));
    const TtlsIniFile store;
    const std::string dir = club.ConfigDir().string() + "/";
    EXPECT_EQ(store.ConfigDir(), dir);
    EXPECT_EQ(store.SystemFile(), dir + "DAD.INI");
    EXPECT_EQ(store.FileName(), dir + "DAD.INI");
    EXPECT_EQ(store.WorkstationFile(), dir + "Front_Desk.INI");
    // No user layer is loaded, so its file name stays empty.
    EXPECT_EQ(store.UserFile(), "");
    // No workstation file: its layer is empty and the club's values answer.
    EXPECT_EQ(store.ReadString("General", "ReceiptPrinter"), "Club printer");
}

TEST(TtlsIniFile, TheConfigDirectoryIsFoundInAnyCaseAndWhereThePathPutsIt) {
    {
        // The directory and DAD.INI are spelled in lower case here, yet the store still finds and
        // reads them.
        TConfigFixture club("config");
        WriteFileBytes(club.ConfigDir() / "dad.ini", ClubFile(club.Key()));
        const TtlsIniFile store;
        EXPECT_EQ(store.ConfigDir(), club.ConfigDir().string() + "/");
        EXPECT_EQ(store.ReadString("General", "ClubName"), "Riverside Fitness");
    }
    {
        // A PATH ending in the delimiter puts the directory inside the data directory.
        TConfigFixture club("");
        TTempDir data;
        fs::create_directory(data / "Config");
        WriteFileBytes(data / "Config" / "DAD.INI", ClubFile(club.Key()));
        setenv("TARVELLO_ENGINE_CFG", (club.Root() / "inside.cfg").c_str(), 1);
        Session().AddStandardAlias("diDerAvIvoz", data.Path().string() + "/");
        EXPECT_EQ(TtlsIniFile().ConfigDir(), (data / "Config").string() + "/");
    }
    {
        // An empty PATH: Config in the current directory.
        TConfigFixture club("", "");
        TTempDir current;
        fs::create_directory(current / "Config");
        WriteFileBytes(current / "Config" / "DAD.INI", ClubFile(club.Key()));
        // The empty PATH yields the relative "Config/", so the test moves into a temporary
        // directory and moves back before checking; EXPECT_NO_THROW does not stop the test, so the
        // move back always happens.
        const fs::path previous = fs::current_path();
        fs::current_path(current.Path());
        std::string dir;
        EXPECT_NO_THROW(dir = TtlsIniFile().ConfigDir());
        fs::current_path(previous);
        EXPECT_EQ(dir, "Config/");
    }
}

TEST(TtlsIniFile, DadIniIsUnchangedByConstructionExceptForTheNewLine) {
    TConfigFixture club;
    const std::string registered = ClubFile(club.Key());
    WriteFileBytes(club.DadIni(), registered);
    { const TtlsIniFile store; } // every default applied, none written
    EXPECT_EQ(ReadFileBytes(club.DadIni()), registered);
    // Nothing else appeared either.
    EXPECT_EQ(std::distance(fs::directory_iterator(club.ConfigDir()), fs::directory_iterator()), 1);

    std::string unregistered = registered;
    // Cutting key.size() + 12 characters removes this computer's whole line: the 12 are
    // "=Front_Desk\n", which is one '=', ten letters and the line end.
    unregistered.erase(unregistered.find(club.Key()), club.Key().size() + 12);
    WriteFileBytes(club.DadIni(), unregistered);
    club.UI.PromptAnswers = {"Reception"};
    const TtlsIniFile store;
    EXPECT_EQ(store.WorkstationFile(), club.ConfigDir().string() + "/Reception.INI");
    std::string expected = unregistered;
    // The new registration is expected as the last line of WorkStations, just before the next
    // heading, with every other byte unchanged.
    expected.insert(expected.find("[Telephone]"), club.Key() + "=Reception\n");
    EXPECT_EQ(ReadFileBytes(club.DadIni()), expected);
}

TEST(TtlsIniFile, FailuresCarryTheirMessagesAndKeepNoStore) {
    {
        TConfigFixture club;
        club.ForgetAlias();
        try {
            // With the alias forgotten, construction must throw EInvalidAlias.
            TtlsIniFile store;
            ADD_FAILURE() << "no error";
        } catch (const EInvalidAlias& error) {
            EXPECT_EQ(std::string(error.what()), "Tarvello Alias diDerAvivoz does not exist.");
        }
    }
    {
        TConfigFixture club("");
        // The message names Root/Config/, the directory the store expected, with its trailing '/'.
        const std::string dir = club.Root().string() + "/Config/";
        try {
            CreateIniFile();
            ADD_FAILURE() << "no error";
        } catch (const EInvalidPath& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Path to configuration files \"" + dir + "\" does not exist.");
        }
        // A failed CreateIniFile leaves the global pointer null.
        EXPECT_EQ(IniFile(), nullptr);
    }
    {
        // Cancelling the prompt ends the run before anything is loaded or written.
        TConfigFixture club;
        WriteFileBytes(club.DadIni(), "[General]\nClubName=Riverside\n");
        // std::nullopt stands for the user cancelling the prompt.
        club.UI.PromptAnswers = {std::nullopt};
        EXPECT_THROW(CreateIniFile(), ETerminated);
        EXPECT_EQ(IniFile(), nullptr);
        EXPECT_EQ(ReadFileBytes(club.DadIni()), "[General]\nClubName=Riverside\n");
    }
}

TEST(TtlsIniFile, TheGlobalStoreLivesFromCreationToFreeing) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), ClubFile(club.Key()));
    CreateIniFile();
    ASSERT_NE(IniFile(), nullptr);
    EXPECT_EQ(IniFile()->ReadString("General", "ClubName"), "Riverside Fitness");
    // A failed second creation leaves no store behind, not the old one.
    fs::remove_all(club.ConfigDir());
    EXPECT_THROW(CreateIniFile(), EInvalidPath);
    EXPECT_EQ(IniFile(), nullptr);
    // FreeIniFile with no store present leaves the pointer null.
    FreeIniFile();
    EXPECT_EQ(IniFile(), nullptr);
}

TEST(SettingsCatalogue, HoldsTheClubNameAndEveryPrecedence) {
    const TSettingsCatalogue& catalogue = SettingsCatalogue();
    // kinds gathers each distinct precedence text once. Sorting makes the comparison independent
    // of row order, and the expected list shows there are exactly five kinds.
    std::vector<std::string> kinds;
    for (const TCatalogueRow& row : catalogue.Precedence) {
        if (row.Section == "General" && row.Key == "ClubName") {
            EXPECT_EQ(row.Text, "S");
        }
        if (std::find(kinds.begin(), kinds.end(), row.Text) == kinds.end())
            kinds.push_back(row.Text);
    }
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<std::string>{"S", "U", "US", "UWS", "WS"}));
    // ClubName must have no default row, only its S precedence.
    for (const TCatalogueRow& row : catalogue.Defaults)
        EXPECT_FALSE(row.Section == "General" && row.Key == "ClubName");
}

TEST(SettingsCatalogue, MalformedRowsAreRefusedWithTheirLine) {
    const std::pair<const char*, const char*> bad[] = {
        {"General|ClubName|S\n", "line 1"},                       // before any heading
        {"[Precedence]\nGeneral|ClubName\n", "line 2"},           // two fields
        {"[Precedence]\n# note\ngeneral|ClubName|S\n", "line 3"}, // section case
        {"[Precedence]\nGeneral|ClubName|SW\n", "unknown precedence SW"},
        {"[Defaults]\nGeneral||x\n", "empty key"},
    };
    for (const auto& [text, where] : bad) {
        try {
            ParseSettingsCatalogue(text);
            ADD_FAILURE() << text;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(where), std::string::npos) << error.what();
        }
    }
    // CRLF line ends are accepted. A value keeps any further '|' as part of its text ("a|b"), and
    // an empty value after the last '|' is kept as an empty default.
    const TSettingsCatalogue parsed =
        ParseSettingsCatalogue("[Defaults]\r\nGeneral|Greeting|a|b\r\nShell|Empty|\r\n");
    ASSERT_EQ(parsed.Defaults.size(), 2u);
    EXPECT_EQ(parsed.Defaults[0].Text, "a|b");
    EXPECT_EQ(parsed.Defaults[1].Text, "");
}
