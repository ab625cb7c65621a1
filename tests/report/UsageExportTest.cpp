/*
 * Checks WriteUsageExport. It writes one line per visit by an enrolled member within a date range,
 * ordered by member number. Each line holds quoted, comma-separated fields in Windows-1252 and
 * ends in CR LF. The fixture fills a small club with members and check-ins, and each export goes
 * into a temporary directory and is read back as bytes. The data tests run on both backends, and
 * the file tests cover replacement, links, devices, permissions and errors. A last test compares a
 * generated demo club with SQLite's own query of the same table files, and TearDown restores the
 * shared regional settings after every test.
 */
#include "report/UsageExport.h"

#include "cli/ClubDemo.h"
#include "club/ClubTables.h"
#include "database/DatabaseError.h"
#include "database/Query.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"
#include "platform/ReplacingFile.h"
#include "tests/club/ClubFixture.h"
#include "tests/report/ReportClub.h"
#include "tests/support/TestDates.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iconv.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Prints a date and time as an SQL number with 17 significant digits, which is enough for any
// double to read back as the same value. A stored check-in therefore compares exactly equal with a
// bound built from the same expression, for example Mar8 against a to-date of Mar8.
std::string Real(TDateTime value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

const TDateTime Mar7 = Date(2026, 3, 7);
const TDateTime Mar8 = Date(2026, 3, 8);
// One second as a fraction of a day, used to probe just past a midnight and just before one.
const TDateTime OneSecond = EncodeTime(0, 0, 1);

// A small club whose names hold what a file of quoted fields must survive: a comma, an
// apostrophe, a double quote, accents, a character Windows-1252 lacks, an empty field.
// The tests that concern the data run on both backends (UsageExportOnBackends); those
// about the file written run on the table files alone.
class UsageExportTest : public ::testing::Test {
protected:
    // The parameterised suite overrides this. It is read in SetUp, which runs on a fully
    // constructed object, so the override takes effect there.
    virtual TClubBackend Backend() const { return TClubBackend::TableFiles; }

    void SetUp() override {
        SKIP_UNLESS_BACKEND_RUNS(Backend());
        FClub = std::make_unique<TClubFixture>("diDerAvIvoz", Backend());
        Club().CreateTables();
        Club().Exec(
            "lead",
            {"INSERT INTO lead VALUES (1, '0042', 'Robert \"Bob\"', 'O''Brien', 'NV7', TRUE)",
             "INSERT INTO lead VALUES (2, '0007', 'José', 'Nuñez, Jr.', NULL, TRUE)",
             "INSERT INTO lead VALUES (3, '0100', 'Łukasz', 'Zoë €', 'NV9', TRUE)",
             "INSERT INTO lead VALUES (4, '0050', 'Not', 'Enrolled', 'NV4', FALSE)",
             "INSERT INTO lead VALUES (5, '0060', 'Never', 'Filled', 'NV5', NULL)",
             "INSERT INTO lead VALUES (6, '0080', 'Ann', 'Lee', 'NV8', TRUE)"});
        // Lead 1 and lead 2 visit on Mar7, and lead 6 visits at Mar8 00:00:00 and one second later
        // to test the to-date bound. Lead 3's visit falls days before Mar7, so it only shows when
        // the from-date is empty.
        AddCheckIn(1, Mar7 + EncodeTime(14, 5, 9));
        AddCheckIn(2, Mar7 + EncodeTime(6, 0, 0));
        AddCheckIn(6, Mar8); // the next day at exactly 00:00:00
        AddCheckIn(6, Mar8 + OneSecond);
        AddCheckIn(3, Date(2026, 3, 1) + EncodeTime(23, 59, 59));
        // These visits, half a day after Mar7, belong to members the export must leave out, and
        // none of them appears in any expected line.
        for (int lead : {4, 5, 99}) // not enrolled, enrolment empty, no such member
            AddCheckIn(lead, Mar7 + 0.5);
    }
    // Tests change the date and time separators, so they are reset here to keep them from reaching
    // later tests.
    void TearDown() override { Regional() = TRegionalSettings{}; }

    void AddCheckIn(int lead, TDateTime when) const {
        Club().Exec("ckusage", "INSERT INTO ckusage VALUES (" + std::to_string(lead) + ", " +
                                   Real(when) + ")");
    }
    // Every call overwrites the same file, so each export is read back alone.
    std::string Export(TDateTime from, TDateTime to) const {
        const fs::path file = Dir / "Export.txt";
        WriteUsageExport(from, to, file.string());
        return ReadFileBytes(file);
    }

    const TClubFixture& Club() const { return *FClub; }

    // Held by pointer so that it is built in SetUp, where Backend() already reaches the override.
    std::unique_ptr<TClubFixture> FClub;
    TTempDir Dir;
};

class UsageExportOnBackends : public UsageExportTest,
                              public testing::WithParamInterface<TClubBackend> {
protected:
    TClubBackend Backend() const override { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(, UsageExportOnBackends,
                         testing::Values(TClubBackend::TableFiles, TClubBackend::Server),
                         [](const auto& info) { return BackendName(info.param); });

// Each line in Windows-1252: "Ł" has no place there and becomes "?".
const std::string BobLine = "\"0042\",\"NV7\",\"Robert \"\"Bob\"\"\",\"O'Brien\",\"03/07/2026\","
                            "\"14:05:09\"\r\n";
// The literal is split after \xF1 because a hex escape runs on through any hex digits, and "e"
// would otherwise become part of it.
const std::string Jose6Line = "\"0007\",\"\",\"Jos\xE9\",\"Nu\xF1"
                              "ez, Jr.\",\"03/07/2026\",\"06:00:00\"\r\n";
const std::string AnnMidnightLine =
    "\"0080\",\"NV8\",\"Ann\",\"Lee\",\"03/08/2026\",\"00:00:00\"\r\n";
// This line appears only in the case with an empty from-date, because its visit lies before Mar7.
const std::string ZoeLine = "\"0100\",\"NV9\",\"?ukasz\",\"Zo\xEB \x80\",\"03/01/2026\","
                            "\"23:59:59\"\r\n";

// Rows come out by member number ("0007" before "0042" before "0080"), not by time. From Mar8 to
// Mar8 the midnight visit stays and the one a second later drops out. A zero to-date gives an
// empty file, and so does a from-date after the to-date.
TEST_P(UsageExportOnBackends, WritesOneQuotedLinePerVisitByMemberNumber) {
    const struct {
        const char* Name;
        TDateTime From, To;
        std::string Expected;
    } cases[] = {
        {"one day: the to-date counts up to its 00:00:00", Mar7, Mar8,
         Jose6Line + BobLine + AnnMidnightLine},
        {"the to-date's own visits after 00:00:00 are out", Mar8, Mar8, AnnMidnightLine},
        {"an empty from-date starts at the first visit on record", 0, Mar8,
         Jose6Line + BobLine + AnnMidnightLine + ZoeLine},
        {"an empty to-date gives an empty file", Mar7, 0, ""},
        {"reversed dates give an empty file", Mar8, Mar7, ""},
    };
    // The case name is streamed into the message, so a failure says which case broke.
    for (const auto& c : cases)
        EXPECT_EQ(Export(c.From, c.To), c.Expected) << c.Name;
}

// The file is read by the programme's importer, not by people: its dates and times keep
// "/" and ":" under any regional separators.
TEST_P(UsageExportOnBackends, WritesTheImportersSeparatorsWhateverTheRegionalOnes) {
    // Both pairs differ from "/" and ":", and the first uses the same character for dates and
    // times.
    for (const auto& [date, time] : {std::pair{'.', '.'}, std::pair{'-', ':'}}) {
        Regional().DateSeparator = date;
        Regional().TimeSeparator = time;
        // The range runs from half a day after Mar7 to one second before Mar8. Only Bob's 14:05:09
        // visit falls in it, leaving out José at 06:00:00 and Ann at Mar8 00:00:00.
        EXPECT_EQ(
            Export(Mar7 + 0.5, Mar8 - OneSecond),
            "\"0042\",\"NV7\",\"Robert \"\"Bob\"\"\",\"O'Brien\",\"03/07/2026\",\"14:05:09\"\r\n")
            << date << time;
    }
}

TEST_F(UsageExportTest, ReplacesAnExistingFileWholeKeepingItsPermissions) {
    const fs::path file = Dir / "Export.txt";
    // The old file is larger than the export, so a write in place without truncation would leave
    // trailing 'x' bytes behind.
    WriteFileBytes(file, std::string(5000, 'x'));
    chmod(file.c_str(), 0640);
    // The return value is the number of lines written.
    EXPECT_EQ(WriteUsageExport(Mar7, Mar8, file.string()), 3);
    EXPECT_EQ(ReadFileBytes(file), Jose6Line + BobLine + AnnMidnightLine);
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // The replacement keeps the old mode, and the directory check shows that no temporary file is
    // left beside it.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(SortedNames(Dir.Path()), std::vector<std::string>{"Export.txt"});
}

TEST_F(UsageExportTest, WritesThroughALinkAndIntoADevice) {
    fs::create_directory(Dir / "real");
    WriteFileBytes(Dir / "real" / "target.txt", "old");
    fs::create_symlink(Dir / "real" / "target.txt", Dir / "link.txt");
    WriteUsageExport(Mar8, Mar8, (Dir / "link.txt").string());
    // The link itself stays a link, and only the target's contents change, with no other file
    // created in the target's directory.
    EXPECT_TRUE(fs::is_symlink(Dir / "link.txt"));
    EXPECT_EQ(ReadFileBytes(Dir / "real" / "target.txt"), AnnMidnightLine);
    EXPECT_EQ(SortedNames(Dir / "real"), std::vector<std::string>{"target.txt"});

    // Writing to a character device must leave it a device, not swap it for a regular file.
    EXPECT_NO_THROW(WriteUsageExport(Mar7, Mar8, "/dev/null"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(UsageExportTest, AFileThatCannotBeWrittenThereIsAnErrorAndChangesNothing) {
    WriteFileBytes(Dir / "plain", "a file, not a directory");
    fs::create_directory(Dir / "folder");
    const struct {
        fs::path File;
        const char* Reason;
    } cases[] = {
        {Dir / "missing" / "Export.txt", "No such file or directory"},
        {Dir / "plain" / "Export.txt", "Not a directory"},
        {Dir / "folder", "Is a directory"},
    };
    // Each message ends with the system's text for the error. Afterwards the plain file is
    // unchanged, the folder is empty, and the directory holds no new entries.
    for (const auto& c : cases) {
        try {
            WriteUsageExport(Mar7, Mar8, c.File.string());
            ADD_FAILURE() << "no error for " << c.File;
        } catch (const EFileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create file \"" + c.File.string() + "\". " + c.Reason);
        }
    }
    EXPECT_EQ(ReadFileBytes(Dir / "plain"), "a file, not a directory");
    EXPECT_TRUE(fs::is_empty(Dir / "folder"));
    EXPECT_EQ(SortedNames(Dir.Path()), (std::vector<std::string>{"folder", "plain"}));
}

// The superuser writes wherever it likes, as it would have written in place.
TEST_F(UsageExportTest, AReadOnlyFileOrDirectoryIsAnErrorAndChangesNothing) {
    // The root user bypasses these permission checks, so the test cannot fail the way it expects.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold back the superuser";
    const fs::path readOnlyFile = Dir / "Export.txt";
    WriteFileBytes(readOnlyFile, "kept");
    chmod(readOnlyFile.c_str(), 0444);
    fs::create_directory(Dir / "locked");
    chmod((Dir / "locked").c_str(), 0555);
    // One case is a read-only file and the other a directory where nothing can be created, and
    // both must report "Permission denied".
    for (const fs::path& file : {readOnlyFile, Dir / "locked" / "Export.txt"}) {
        try {
            WriteUsageExport(Mar7, Mar8, file.string());
            ADD_FAILURE() << "no error for " << file;
        } catch (const EFileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot create file \"" + file.string() + "\". Permission denied");
        }
    }
    EXPECT_EQ(ReadFileBytes(readOnlyFile), "kept");
    EXPECT_TRUE(fs::is_empty(Dir / "locked"));
}

TEST_P(UsageExportOnBackends, AQueryErrorWritesNoFile) {
    const fs::path file = Dir / "Export.txt";
    WriteFileBytes(file, "previous export");
    // With the visits table gone the query fails. Trying both an existing path and a new one shows
    // the old file keeps its contents and no new file appears.
    Club().DropTable("ckusage");
    EXPECT_THROW(WriteUsageExport(Mar7, Mar8, file.string()), EDatabaseError);
    EXPECT_THROW(WriteUsageExport(Mar7, Mar8, (Dir / "new.txt").string()), EDatabaseError);
    EXPECT_EQ(ReadFileBytes(file), "previous export");
    EXPECT_EQ(SortedNames(Dir.Path()), std::vector<std::string>{"Export.txt"});
}

TEST_P(UsageExportOnBackends, TheQueryCanBeRunAgainWithOtherDates) {
    // The query is prepared once and used for two exports. The second, narrower range must fully
    // replace the first file's lines, and the query is closed again after the run.
    TQuery qryExport;
    PrepareUsageExportQuery(qryExport);
    const fs::path file = Dir / "Export.txt";
    WriteUsageExport(qryExport, Mar7, Mar8, file.string());
    WriteUsageExport(qryExport, Mar8, Mar8, file.string());
    EXPECT_EQ(ReadFileBytes(file), AnnMidnightLine);
    EXPECT_FALSE(qryExport.Active()); // no table file held open between exports
}

// --- against the demo club ---------------------------------------------------------------

std::string ToCp1252WithIconv(const std::string& utf8) {
    // Each UTF-8 character takes at least one byte and each Windows-1252 character exactly one, so
    // an output as long as the input always suffices. A character with no Windows-1252 form makes
    // iconv fail, which becomes a test failure.
    iconv_t converter = iconv_open("CP1252", "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string out(utf8.size(), '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    EXPECT_NE(iconv(converter, &in, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1))
        << "not convertible: " << utf8;
    iconv_close(converter);
    // Cuts the buffer down to the bytes iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
}

// The export's lines straight from the table files in SQLite's own SQL, quoted and dated
// there too, and converted to Windows-1252 by iconv.
std::vector<std::string> NativeExportLines(const fs::path& dataDir, TDateTime from, TDateTime to) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dataDir / "ckusage.db").c_str(), &db), SQLITE_OK);
    // The member table is attached read-only, so the reference query cannot alter the club it
    // checks.
    const std::string attach =
        "ATTACH 'file:" + (dataDir / "lead.db").string() + "?mode=ro' AS lead";
    EXPECT_EQ(sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Builds SQL that quotes one member field the way the export does: NULL becomes empty and each
    // double quote is doubled, so Robert "Bob" becomes "Robert ""Bob""".
    auto quoted = [](const char* field) {
        return std::string("'\"' || replace(ifnull(l.") + field + ", ''), '\"', '\"\"') || '\"'";
    };
    // The date and time come out with "/" and ":" whatever the regional settings. Both bounds are
    // inclusive and only enrolled members count. There is no ORDER BY, so callers compare sorted
    // copies.
    const std::string sql = "SELECT " + quoted("memberno") + " || ',' || " + quoted("blue") +
                            " || ',' || " + quoted("firstname") + " || ',' || " +
                            quoted("lastname") +
                            " || ',\"' || strftime('%m/%d/%Y', c.Timestamp + 2415018.5)"
                            " || '\",\"' || strftime('%H:%M:%S', c.Timestamp + 2415018.5) || '\"'"
                            " FROM ckusage c JOIN lead.lead l ON c.leadid = l.leadno"
                            " WHERE l.fitnessenrolled = 1 AND c.Timestamp >= " +
                            Real(from) + " AND c.Timestamp <= " + Real(to);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    std::vector<std::string> lines;
    // Checking the statement ends the loop at once when the prepare step failed, a failure already
    // reported above.
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        lines.push_back(
            ToCp1252WithIconv(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return lines;
}

std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each match pushes the text before the CR LF and moves the start past the two bytes.
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Every line, the last included, must end in CR LF. An empty file gives no lines and passes.
    EXPECT_EQ(start, bytes.size()) << "the last line has no CR LF";
    return lines;
}

TEST(UsageExportDemoClub, LinesEqualThoseOfANativeQueryOfTheSameTables) {
    TClubFixture fixture;
    const TDateTime today = Date(2026, 5, 20);
    // The clock is fixed while the demo club is generated, which sets the demo's current date. It
    // is cleared afterwards so later code reads the real clock.
    Clock::SetFixed(today + 0.4);
    const fs::path dir = fixture.DataDir().parent_path() / "club";
    CreateDemoClub(dir, TDemoOptions{300, 20000, 3, {}});
    Clock::SetFixed(std::nullopt);
    const fs::path file = dir / "Export.txt";
    const struct {
        TDateTime From, To;
    } ranges[] = {{Date(2026, 4, 1), Date(2026, 4, 30)}, {0, today + 1}};
    for (const auto& range : ranges) {
        WriteUsageExport(range.From, range.To, file.string());
        const std::vector<std::string> ours = SplitLines(ReadFileBytes(file));
        std::vector<std::string> native = NativeExportLines(dir / "Data", range.From, range.To);
        // Requiring more than 100 native lines keeps an empty export from matching an empty
        // reference.
        ASSERT_GT(native.size(), 100u);
        // By member number; one member's visits come in the engine's own order.
        EXPECT_TRUE(std::is_sorted(ours.begin(), ours.end(), [](const auto& a, const auto& b) {
            // Only the first field, the quoted member number, is compared, since one member's
            // visits may come in any order.
            return a.substr(0, a.find(',')) < b.substr(0, b.find(','));
        }));
        // The native query has no order, so sorting both sides turns the check into equality of
        // the same lines with the same counts.
        std::vector<std::string> sorted = ours;
        std::sort(sorted.begin(), sorted.end());
        std::sort(native.begin(), native.end());
        EXPECT_EQ(sorted, native);
        // The demo's awkward names made it into the comparison.
        for (const std::string& name :
             {std::string("\"Smith, Jr.\""), std::string("D'Arcy"), std::string("Jos\xE9"),
              std::string("\xC5"
                          "berg")})
            EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [&](const std::string& line) {
                return line.find(name) != std::string::npos;
            })) << name;
    }
}

} // namespace
