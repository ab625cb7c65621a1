/*
 * Tests the INI reader and writer, which follow the Windows private-profile rules. Section and key
 * names match in any case, and the first matching section and key win. Blanks and one pair of
 * matching quotes come off a value, values are cut at 2047 bytes, and key lists at 16384 bytes.
 * WriteProfileString replaces a key's line or adds one at the end of its section, keeps the file's
 * line ends, owner, mode and link, and rewrites in place when the folder takes no new file. It
 * throws EIniFileError when the file cannot be written and std::invalid_argument for text that
 * would break lines.
 */
#include "platform/PrivateProfile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The second ClubName and the second "[general]" section are only there to show that neither a
// later duplicate key nor a later section of the same name is read. The last section checks "\r\n"
// line ends.
const char* const Sample = "; the club's settings\n"
                           "Stray=before any section\n"
                           "[General]\n"
                           "  ClubName  =  Riverside Fitness  \n"
                           "Quoted=\"  spaced  \"\n"
                           "Single='x'\n"
                           "Mismatch=\"abc'\n"
                           "OnlyQuote=\"\n"
                           "Tabbed=\tvalue\t\n"
                           "Empty=\n"
                           "; ClubName=commented out\n"
                           "NoEquals\n"
                           "Path=a=b\n"
                           "ClubName=second\n"
                           "[general]\n"
                           "Other=from a second section of the same name\n"
                           "[ Telephone ]\r\n"
                           "Prefix=9\r\n";

// One lookup and the value it should give; an empty Expected also covers lookups that find
// nothing.
struct TReadCase {
    const char* Section;
    const char* Key;
    const char* Expected;
};

} // namespace

TEST(PrivateProfile, ReadsValuesByTheWindowsRules) {
    TTempDir dir;
    WriteFileBytes(dir / "DAD.INI", Sample);
    const TReadCase cases[] = {
        {"General", "ClubName", "Riverside Fitness"}, // blanks around names and value
        {"GENERAL", "clubname", "Riverside Fitness"}, // names in any case; first key wins
        {"General", "Quoted", "  spaced  "},          // quotes go, blanks inside stay
        {"General", "Single", "x"},
        {"General", "Mismatch", "\"abc'"}, // quotes that do not match stay
        {"General", "OnlyQuote", "\""},
        {"General", "Tabbed", "value"},
        {"General", "Empty", ""},
        {"General", "NoEquals", ""},
        {"General", "Path", "a=b"}, // the value starts after the first "="
        {"General", "Missing", ""},
        {"General", "Other", ""},     // only the first section of a name is read
        {"General", "Stray", ""},     // lines before the first section belong to none
        {"Telephone", "prefix", "9"}, // "\r\n" line ends, blanks inside the brackets
        {"Nowhere", "ClubName", ""},
    };
    for (const TReadCase& c : cases)
        EXPECT_EQ(ReadProfileString(dir / "DAD.INI", c.Section, c.Key), c.Expected)
            << c.Section << "/" << c.Key;
    // The file's name is found whatever its case; a missing file reads as empty.
    EXPECT_EQ(ReadProfileString(dir / "dad.ini", "General", "Single"), "x");
    // A missing file and a path that names a directory both read as an empty value rather than
    // failing.
    EXPECT_EQ(ReadProfileString(dir / "NONE.INI", "General", "ClubName"), "");
    EXPECT_EQ(ReadProfileString(dir.Path(), "General", "ClubName"), "");
}

TEST(PrivateProfile, ListsTheKeysAndLinesOfASection) {
    TTempDir dir;
    WriteFileBytes(dir / "DAD.INI", Sample);
    // Keys come from the first section of that name, in file order, with duplicates and the
    // "NoEquals" line included and comment lines left out.
    const std::vector<std::string> keys{"ClubName", "Quoted", "Single",   "Mismatch", "OnlyQuote",
                                        "Tabbed",   "Empty",  "NoEquals", "Path",     "ClubName"};
    EXPECT_EQ(ReadProfileKeys(dir / "DAD.INI", "general"), keys);
    // Each line comes back as key=value, with the value cleaned by the same rules as
    // ReadProfileString.
    const std::vector<std::string> lines{"ClubName=Riverside Fitness",
                                         "Quoted=  spaced  ",
                                         "Single=x",
                                         "Mismatch=\"abc'",
                                         "OnlyQuote=\"",
                                         "Tabbed=value",
                                         "Empty=",
                                         "NoEquals=",
                                         "Path=a=b",
                                         "ClubName=second"};
    EXPECT_EQ(ReadProfileSection(dir / "DAD.INI", "General"), lines);
    // A section that is not in the file gives an empty list, and so does a missing file.
    EXPECT_TRUE(ReadProfileSection(dir / "DAD.INI", "Shell").empty());
    EXPECT_TRUE(ReadProfileKeys(dir / "MISSING.INI", "General").empty());
}

TEST(PrivateProfile, ValuesAreReadUpTo2047Bytes) {
    TTempDir dir;
    std::string accented;
    for (int i = 0; i < 1100; ++i)
        accented += "\xC3\xA9"; // é
    WriteFileBytes(dir / "A.INI", "[S]\n"
                                  "Exact=" +
                                      std::string(2047, 'a') +
                                      "\n"
                                      "Long=" +
                                      std::string(3000, 'b') +
                                      "\n"
                                      "Quoted=\"" +
                                      std::string(2049, 'c') +
                                      "\"\n"
                                      "Accented=" +
                                      accented + "\n");
    EXPECT_EQ(ReadProfileString(dir / "A.INI", "S", "Exact"), std::string(2047, 'a'));
    // A 3000-byte value is cut to its first 2047 bytes.
    EXPECT_EQ(ReadProfileString(dir / "A.INI", "S", "Long"), std::string(2047, 'b'));
    // The quotes come off before the value is cut.
    EXPECT_EQ(ReadProfileString(dir / "A.INI", "S", "Quoted"), std::string(2047, 'c'));
    // A two-byte character is not cut in half: 1023 of them fit.
    EXPECT_EQ(ReadProfileString(dir / "A.INI", "S", "Accented"), accented.substr(0, 2046));
    // The same cut applies to each value listed by ReadProfileSection. The key and "=" are not
    // counted, so this line is "Long=" plus 2047 bytes.
    EXPECT_EQ(ReadProfileSection(dir / "A.INI", "S")[1], "Long=" + std::string(2047, 'b'));
}

TEST(PrivateProfile, KeyNamesAreListedUpTo16384BytesInAll) {
    TTempDir dir;
    // Each name takes its length and a terminator, the list one terminator more.
    const std::string fits(16382, 'k');
    WriteFileBytes(dir / "A.INI",
                   "[Fits]\n" + fits + "=1\nNext=2\n[TooLong]\n" + fits + "x=1\nNext=2\n");
    // 16382 bytes plus a terminator is 16383, and the list terminator makes 16384, which is
    // exactly full. "Next" would need 5 bytes more, so it is left out.
    EXPECT_EQ(ReadProfileKeys(dir / "A.INI", "Fits"), std::vector<std::string>{fits});
    // Here the first name alone needs 16385 bytes, so the list is empty rather than holding part
    // of a name.
    EXPECT_TRUE(ReadProfileKeys(dir / "A.INI", "TooLong").empty());
    // A value is still read for a key that did not fit in the list.
    EXPECT_EQ(ReadProfileString(dir / "A.INI", "Fits", "Next"), "2");

    std::string many = "[Many]\n";
    for (int i = 0; i < 200; ++i)
        many += "K" + std::string(95, 'x') + std::to_string(100 + i) + "=v\n"; // 99 bytes
    WriteFileBytes(dir / "B.INI", many);
    const auto lines = ReadProfileSection(dir / "B.INI", "Many");
    ASSERT_EQ(lines.size(), 163u); // 163 * 100 bytes + 1 <= 16384 < 164 * 100 + 1
    // The lines kept are numbered 100 to 262, so the last one ends in "262".
    EXPECT_EQ(lines.back(), "K" + std::string(95, 'x') + "262=v");
}

TEST(PrivateProfile, SurvivesBinaryGarbageHugeLinesAndNoLineEnd) {
    TTempDir dir;
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    const std::string huge(1 << 20, 'h');
    WriteFileBytes(dir / "G.INI",
                   garbage + "\n[S]\nHuge=" + huge + "\n" + huge + "\n\r\r=\n[T]\nLast=end");
    // Bytes before the first section belong to no section and are skipped. The 1 MB value is cut
    // to 2047 bytes like any other.
    EXPECT_EQ(ReadProfileString(dir / "G.INI", "S", "Huge"), std::string(2047, 'h'));
    // The last line has no line end and is still read in full.
    EXPECT_EQ(ReadProfileString(dir / "G.INI", "T", "Last"), "end");
    const auto keys = ReadProfileKeys(dir / "G.INI", "S");
    ASSERT_EQ(keys.size(), 1u); // the 1 MB key-only line does not fit in the list
    EXPECT_EQ(keys[0], "Huge");

    // The write must go through the garbage and the huge lines without harm and add its line after
    // "Last=end", putting a line end after "end" first.
    WriteProfileString(dir / "G.INI", "T", "Next", "1");
    const std::string after = ReadFileBytes(dir / "G.INI");
    // The bytes before the first section are kept exactly.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage);
    const std::string end = "\n[T]\nLast=end\nNext=1\n";
    EXPECT_EQ(after.substr(after.size() - end.size()), end);
}

namespace {
// A file's bytes before the write, one WriteProfileString call, and the exact bytes expected
// afterwards. Name labels the case when it fails.
struct TWriteCase {
    const char* Name;
    std::string Before;
    const char* Section;
    const char* Key;
    const char* Value;
    std::string After;
};
} // namespace

// The key's line is rewritten with the caller's spelling and no blanks, so "  k = 1  " becomes
// "k=2". A new key goes after the section's last entry, ahead of any blank lines and comments
// before the next section. A missing section is added at the end. A missing final line end is
// added before appending, and a closing CR is completed. The new line follows the file's "\r\n"
// style where a full "\r\n" is present.
TEST(PrivateProfile, WriteReplacesTheLineOrAddsOneAtTheEndOfItsSection) {
    const TWriteCase cases[] = {
        {"replace", "[A]\nk=1\nj=2\n", "a", "K", "9", "[A]\nK=9\nj=2\n"},
        {"replace keeps the rest", "x\n[A]\n  k = 1  \n[B]\nk=3", "A", "k", "2",
         "x\n[A]\nk=2\n[B]\nk=3"},
        {"append before blank lines", "[A]\nk=1\n\n[B]\nx=1\n", "A", "new", "v",
         "[A]\nk=1\nnew=v\n\n[B]\nx=1\n"},
        {"append before the next section's comment", "[A]\nk=1\n; about B\n[B]\n", "A", "n", "v",
         "[A]\nk=1\nn=v\n; about B\n[B]\n"},
        {"append to an empty section", "[A]\n[B]\n", "A", "k", "1", "[A]\nk=1\n[B]\n"},
        {"section in other case", "[workstations]\n", "WorkStations", "K", "v",
         "[workstations]\nK=v\n"},
        {"new section", "[A]\nk=1\n", "B", "x", "1", "[A]\nk=1\n[B]\nx=1\n"},
        {"no line end at the end", "[A]\nk=1", "A", "j", "2", "[A]\nk=1\nj=2\n"},
        {"new section after no line end", "[A]\nk=1", "B", "x", "1", "[A]\nk=1\n[B]\nx=1\n"},
        {"replace at the end without line end", "[A]\nk=1", "A", "k", "", "[A]\nk="},
        {"windows line ends", "[A]\r\nk=1\r\n", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},
        {"windows line ends, replace", "[A]\r\nk=1\r\n", "A", "k", "2", "[A]\r\nk=2\r\n"},
        {"cut between CR and LF", "[A]\r\nk=1\r", "A", "j", "2", "[A]\r\nk=1\r\nj=2\r\n"},
        {"new section after a closing CR", "[A]\r\nk=1\r", "B", "x", "1",
         "[A]\r\nk=1\r\n[B]\r\nx=1\r\n"},
        {"only a closing CR", "[A]\r", "A", "k", "1", "[A]\r\nk=1\n"},
        {"empty file", "", "A", "k", "1", "[A]\nk=1\n"},
    };
    TTempDir dir;
    // Each case writes the file afresh, so no case depends on the one before it.
    for (const TWriteCase& c : cases) {
        WriteFileBytes(dir / "W.INI", c.Before);
        WriteProfileString(dir / "W.INI", c.Section, c.Key, c.Value);
        EXPECT_EQ(ReadFileBytes(dir / "W.INI"), c.After) << c.Name;
    }
}

TEST(PrivateProfile, WriteCreatesAMissingFileAndFindsAnExistingOneInAnyCase) {
    TTempDir dir;
    // A missing file is created holding just the section header and the key, with "\n" line ends.
    WriteProfileString(dir / "DAD.INI", "WorkStations", "CD34AB12", "Front_Desk");
    EXPECT_EQ(ReadFileBytes(dir / "DAD.INI"), "[WorkStations]\nCD34AB12=Front_Desk\n");

    WriteFileBytes(dir / "club.ini", "[General]\nClubName=Riverside\n");
    WriteProfileString(dir / "CLUB.INI", "General", "Open", "6");
    // The existing "club.ini" is found and written, and no second file with the requested spelling
    // appears.
    EXPECT_FALSE(fs::exists(dir / "CLUB.INI"));
    EXPECT_EQ(ReadFileBytes(dir / "club.ini"), "[General]\nClubName=Riverside\nOpen=6\n");
}

TEST(PrivateProfile, WriteKeepsTheFilesModeAndLinks) {
    TTempDir dir;
    WriteFileBytes(dir / "real.ini", "[A]\n");
    fs::permissions(dir / "real.ini", fs::perms(0640));
    fs::create_symlink("real.ini", dir / "DAD.INI");
    // The write goes through the link into real.ini, and afterwards DAD.INI is still a link and
    // real.ini keeps mode 0640.
    WriteProfileString(dir / "DAD.INI", "A", "k", "1");
    EXPECT_TRUE(fs::is_symlink(dir / "DAD.INI"));
    EXPECT_EQ(ReadFileBytes(dir / "real.ini"), "[A]\nk=1\n");
    EXPECT_EQ(fs::status(dir / "real.ini").permissions(), fs::perms(0640));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 2);
}

TEST(PrivateProfile, AFileThatCannotBeWrittenRaisesUnableToWrite) {
    TTempDir dir;
    const fs::path noDirectory = dir / "gone" / "DAD.INI";
    const fs::path aDirectory = dir / "DAD.INI";
    fs::create_directory(aDirectory);
    // A path in a missing folder and a path that is a directory both throw EIniFileError. The
    // message ends with the path as given.
    for (const fs::path& path : {noDirectory, aDirectory}) {
        try {
            WriteProfileString(path, "WorkStations", "K", "v");
            ADD_FAILURE() << path;
        } catch (const EIniFileError& error) {
            EXPECT_EQ(std::string(error.what()), "Unable to write to " + path.string());
        }
    }
    WriteFileBytes(dir / "RO.INI", "[A]\n");
    fs::permissions(dir / "RO.INI", fs::perms(0444));
    // The file is read-only for everyone, and the folder lets only its owner add files. The
    // ordinary user's write must throw and leave the file unchanged.
    fs::permissions(dir.Path(), fs::perms(0755));
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        try {
            WriteProfileString(dir / "RO.INI", "A", "k", "1");
            return false;
        } catch (const EIniFileError&) {
            return true;
        }
    }));
    EXPECT_EQ(ReadFileBytes(dir / "RO.INI"), "[A]\n");
}

// A DAD.INI that the workstations share stays theirs when root registers a computer:
// same owner, group and permissions as before.
TEST(PrivateProfile, ARewrittenFileKeepsItsOwnerGroupAndPermissions) {
    // The test hands the file to another user with chown, which needs root.
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can hand a file to another user; run the tests as root";
    TTempDir dir;
    const fs::path ini = dir / "DAD.INI";
    WriteFileBytes(ini, "[WorkStations]\nA1B2C3D4=FRONTDESK\n");
    ASSERT_EQ(chown(ini.c_str(), NobodyId, NobodyId), 0);
    ASSERT_EQ(chmod(ini.c_str(), 0664), 0);
    WriteProfileString(ini, "WorkStations", "0F0E0D0C", "OFFICE");
    struct stat info {};
    ASSERT_EQ(stat(ini.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, NobodyId);
    EXPECT_EQ(info.st_gid, NobodyId);
    // The 07777 mask keeps the permission bits and drops the file type bits, so 0664 is compared
    // alone.
    EXPECT_EQ(info.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadProfileString(ini, "WorkStations", "0F0E0D0C"), "OFFICE");
}

// The administrator's Config folder takes no new file from the staff, while DAD.INI in it
// is theirs to write: the setting is written into the file itself, and a shorter file
// loses the old file's end.
TEST(PrivateProfile, AFileInAFolderThatTakesNoNewFileIsRewrittenInPlace) {
    TTempDir dir;
    const fs::path config = dir / "Config";
    fs::create_directory(config);
    const fs::path ini = config / "DAD.INI";
    WriteFileBytes(ini, "[General]\nClubName=A name much longer than the new one\n");
    // As root, the file goes to the ordinary user while the folder stays root's at 0755. Otherwise
    // the folder is made 0555. Either way the writer may change the file but not create a new one
    // beside it.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(ini.c_str(), NobodyId, NobodyId), 0);
        fs::permissions(dir.Path(), fs::perms(0755));
        fs::permissions(config, fs::perms(0755)); // root's folder
    } else {
        fs::permissions(config, fs::perms(0555));
    }
    EXPECT_TRUE(RunAsOrdinaryUser([&] {
        WriteProfileString(ini, "General", "ClubName", "Short");
        return ReadFileBytes(ini) == "[General]\nClubName=Short\n";
    }));
    // Write permission on the folder is given back so the file can be read and the folder cleaned
    // up.
    fs::permissions(config, fs::perms(0755));
    // The rewritten file is shorter than before, and the old file's end is gone.
    EXPECT_EQ(ReadFileBytes(ini), "[General]\nClubName=Short\n");
    // Only DAD.INI is in the folder, so no temporary file was left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(config), fs::directory_iterator()), 1);
}

TEST(PrivateProfile, RefusesTextThatWouldBreakTheFilesLines) {
    TTempDir dir;
    WriteFileBytes(dir / "A.INI", "[A]\n");
    // The cases are a line break or a CR in a value, a NUL byte, an "=" in a key, a "]" in a
    // section, a blank key, an empty section, and keys starting with "[" or with ";" after a
    // blank.
    const std::tuple<const char*, const char*, std::string> bad[] = {
        {"A", "k", "one\n[General]\nClubName=x"},
        {"A", "k", "cr\rhere"},
        {"A", "k=v", "1"},
        {"A]", "k", "1"},
        {"A", " ", "1"},
        {"", "k", "1"},
        {"A", "k", std::string("nul\0", 4)},
        {"A", "[General", "1"},
        {"A", " ;k", "1"}};
    for (const auto& [section, key, value] : bad)
        EXPECT_THROW(WriteProfileString(dir / "A.INI", section, key, value), std::invalid_argument)
            << section << "/" << key;
    // The file is unchanged after every refused write.
    EXPECT_EQ(ReadFileBytes(dir / "A.INI"), "[A]\n");
}
