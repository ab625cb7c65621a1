// Opens worksheet files made by the filters in real spreadsheet readers from the
// distribution's packages (python3-xlrd, gnumeric's ssconvert, libwps-tools' wks2csv,
// LibreOffice; python3-openpyxl for the workbook), converts them to CSV and checks that
// every line of the report is in its cells. A reader that is not installed skips its
// tests.
#include "WorkbookSample.h"
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"
#include "platform/Cp437.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <iconv.h>
#include <memory>
#include <optional>

namespace {

using TRows = std::vector<std::vector<std::string>>;

// The number of visits exported and the number expected back, including in the Total Visits line.
constexpr int Visits = 1000;
// The wait in milliseconds for each reader process, and for the openpyxl script.
constexpr int ReaderTimeoutMs = 300000;

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and line breaks.
TRows ParseCsv(const std::string& text) {
    TRows rows;
    std::vector<std::string> row;
    std::string field;
    // rowStarted tells whether text after the last line break holds a row, so a last line without
    // a break still counts and a trailing break adds no empty row.
    bool quoted = false, rowStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips its partner; a single quote
            // ends quoting, and any text after it joins the same field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            // A quote opens quoting anywhere outside it, not only at a field's start; a,"b,c"
            // parses to the two fields a and b,c.
            quoted = rowStarted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
            rowStarted = true;
        } else if (c == '\n' || c == '\r') {
            // CRLF counts as one break; a lone CR or LF also ends the row, so an empty line yields
            // an empty row.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            rowStarted = false;
        } else {
            field += c;
            rowStarted = true;
        }
    }
    if (rowStarted) {
        row.push_back(field);
        rows.push_back(row);
    }
    // Trailing empty cells and trailing empty rows carry nothing of the report.
    for (auto& r : rows)
        while (!r.empty() && r.back().empty())
            r.pop_back();
    // Only trailing empty rows are dropped; an empty row between others stays and counts toward
    // the row totals the tests check.
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

// Converts in one iconv call and throws when the encoding pair is unknown or the conversion fails.
std::string Recode(const std::string& bytes, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no conversion from ") + from);
    // iconv needs writable buffers: a copy of the input, and output room for four bytes per input
    // byte plus four.
    std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    // A result of -1 covers invalid input and a full output buffer alike; both throw.
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        throw std::runtime_error(std::string("cannot convert from ") + from);
    // outLeft is the unused tail, so this keeps only what iconv wrote.
    out.resize(out.size() - outLeft);
    return out;
}

// How a reader shows a report text.
using TShownText = std::function<std::string(const std::string&)>;
// How the Excel readers show texts: exactly as the report wrote them.
const TShownText AsWritten = [](const std::string& text) { return text; };
// LibreOffice and libwps take the bytes of a Lotus or Quattro worksheet for the DOS code
// page 437, in which the filters write them.
const TShownText AsCodePage437 = [](const std::string& text) {
    // Turns the UTF-8 text into the code-page bytes the filters store, then reads those bytes as
    // CP437 to get the UTF-8 the reader should show.
    return Recode(ToCp437(text), "CP437", "UTF-8");
};
// gnumeric takes them for code page 850, which has most accented letters where 437 has
// them.
const TShownText AsCodePage850 = [](const std::string& text) {
    // The same stored bytes read as CP850, so bytes whose letters differ between the two pages
    // come out as CP850's letters.
    return Recode(ToCp437(text), "CP850", "UTF-8");
};

struct TReaderRun {
    // CSV text: the reader's stdout, or the output file's contents for a reader that writes one.
    std::string Csv;
    // The reader's stderr, added to failure messages.
    std::string Errors;
};

struct TReader {
    std::string Name;
    std::string Extension;
    std::string Program;
    // Arguments for converting input; a reader that writes a file puts it at output.
    std::function<QStringList(const std::string& input, const std::string& output)> Arguments;
    bool WritesFile;
    int LeadingRows; // rows the reader adds above the sheet
    // Maps a report text to what this reader is expected to show for it.
    TShownText Shown;
};

std::string LibreOfficeProfile() {
    // One profile directory per process, made on first use and shared by every LibreOffice run,
    // passed as a file URL.
    static TTempDir profile;
    return QUrl::fromLocalFile(QString::fromStdString(profile.Path().string()))
        .toString()
        .toStdString();
}

QStringList LibreOffice(const std::string& inFilter, const std::string& input,
                        const std::string& output) {
    // An empty inFilter adds no --infilter, so LibreOffice detects the format itself.
    QStringList args{"--headless",
                     QString::fromStdString("-env:UserInstallation=" + LibreOfficeProfile())};
    if (!inFilter.empty())
        args << QString::fromStdString("--infilter=" + inFilter);
    // CSV in UTF-8 (character set 76), comma-separated, quoted text.
    args << "--convert-to"
         << "csv:Text - txt - csv (StarCalc):44,34,76"
         << "--outdir"
         << QString::fromStdString(std::filesystem::path(output).parent_path().string())
         << QString::fromStdString(input);
    // LibreOffice names the CSV after the input's stem inside --outdir, which is exactly the
    // output path Convert builds and checks.
    return args;
}

// Reads the first sheet with xlrd, taking text as cp1252, and writes its rows as CSV to stdout.
// Convert sets PYTHONIOENCODING so this output is UTF-8.
const char* XlrdScript = R"(
import csv, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], encoding_override="cp1252", logfile=sys.stderr)
sheet = book.sheet_by_index(0)
writer = csv.writer(sys.stdout, lineterminator="\n")
for r in range(sheet.nrows):
    writer.writerow(sheet.row_values(r))
)";

auto Plain(std::vector<std::string> options, bool outputArgument) {
    // Puts the fixed options first, then the input, then the output only for programs that take an
    // output file.
    return [options, outputArgument](const std::string& input, const std::string& output) {
        QStringList args;
        for (const std::string& option : options)
            args << QString::fromStdString(option);
        args << QString::fromStdString(input);
        if (outputArgument)
            args << QString::fromStdString(output);
        return args;
    };
}

auto ViaLibreOffice(std::string inFilter) {
    return [inFilter](const std::string& input, const std::string& output) {
        // Binds the import filter so every LibreOffice reader fits the same two-argument Arguments
        // shape.
        return LibreOffice(inFilter, input, output);
    };
}

// Each reader as a user opens the file: no code page or filter chosen.
const std::vector<TReader>& Readers() {
    // Names double as test names, so they must stay unique. wks2csv puts one extra row above the
    // sheet, and ssconvert and LibreOffice write files while the others print to stdout.
    static const std::vector<TReader> readers = {
        {"XLS_xlrd", "xls", "python3", Plain({"-c", XlrdScript}, false), false, 0, AsWritten},
        {"XLS_ssconvert", "xls", "ssconvert", Plain({"--export-type=Gnumeric_stf:stf_csv"}, true),
         true, 0, AsWritten},
        {"XLS_LibreOffice", "xls", "soffice", ViaLibreOffice(""), true, 0, AsWritten},
        {"WK1_wks2csv", "wk1", "wks2csv", Plain({}, false), false, 1, AsCodePage437},
        {"WK1_ssconvert", "wk1", "ssconvert", Plain({"--export-type=Gnumeric_stf:stf_csv"}, true),
         true, 0, AsCodePage850},
        {"WK1_LibreOffice", "wk1", "soffice", ViaLibreOffice(""), true, 0, AsCodePage437},
        {"WQ1_wks2csv", "wq1", "wks2csv", Plain({}, false), false, 1, AsCodePage437},
        {"WQ1_LibreOffice", "wq1", "soffice", ViaLibreOffice(""), true, 0, AsCodePage437},
    };
    return readers;
}

// Lets gtest print a parameter by its reader name.
void PrintTo(const TReader& reader, std::ostream* out) {
    *out << reader.Name;
}

// The program for a reader, or nothing when it is not installed. xlrd must be importable
// by the distribution's Python.
std::optional<QString> FindReader(const TReader& reader) {
    // Looks in /usr/bin first, and only then on PATH.
    QString program =
        QStandardPaths::findExecutable(QString::fromStdString(reader.Program), {"/usr/bin"});
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QString::fromStdString(reader.Program));
    if (program.isEmpty())
        return std::nullopt;
    // Finding python3 is not enough: xlrd must import within a one-minute wait, or the reader
    // counts as missing.
    if (reader.Program == "python3") {
        QProcess probe;
        probe.start(program, {"-c", "import xlrd"});
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
            return std::nullopt;
    }
    return program;
}

std::unique_ptr<TExportFilter> MakeFilter(const std::string& extension, const std::string& file) {
    // Any extension other than xls or wk1 gets the Quattro filter, which covers every wq1 reader.
    if (extension == "xls")
        return std::make_unique<TXLSFilter>(file);
    if (extension == "wk1")
        return std::make_unique<TWK1Filter>(file);
    return std::make_unique<TWQ1Filter>(file);
}

// As many rows as the format holds, each labelled with its number; 50 rows a page.
void ExportNumberedRows(TExportFilter& filter, int rows) {
    const TFontSpec font;
    // Paper of 2159 by 2794 format units with the default font.
    filter.BeginExport(2159, 2794, font);
    for (int row = 0; row < rows; ++row) {
        // Every 50 rows the page is closed and another opened, so rows 0, 50, 100 and so on start
        // pages.
        if (row % 50 == 0) {
            filter.ClosePage();
            filter.OpenPage();
        }
        // Rows sit 40 engine units apart from 200, so row 49 lands at 200 + 49 * 40 = 2160.
        filter.PlaceText(200, 200 + (row % 50) * 40, font, clWhite, TTextAlignment::Left,
                         std::to_string(row));
    }
    filter.ClosePage();
    filter.EndExport();
}

class ReaderTestBase : public ::testing::TestWithParam<TReader> {
protected:
    // Converts input with the reader; fails the test when the reader refuses it.
    std::optional<TReaderRun> Convert(const QString& program, const std::string& input) {
        const TReader& reader = GetParam();
        const std::filesystem::path work = Dir / "work";
        std::filesystem::create_directories(work);
        // The CSV goes under work as the input's stem plus .csv, where LibreOffice's --outdir puts
        // it.
        const std::string output =
            (work / (std::filesystem::path(input).stem().string() + ".csv")).string();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Makes Python's stdout UTF-8 whatever the locale, for the xlrd script.
        environment.insert("PYTHONIOENCODING", "utf-8");
        process.setProcessEnvironment(environment);
        process.start(program, reader.Arguments(input, output));
        // A reader that hangs is killed and waited for, so no process outlives the test.
        if (!process.waitForFinished(ReaderTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << reader.Name << " did not finish";
            return std::nullopt;
        }
        // Both streams are read before the exit checks so that a failure can print stderr.
        TReaderRun run{process.readAllStandardOutput().toStdString(),
                       process.readAllStandardError().toStdString()};
        // A crash or a non-zero exit counts as the reader refusing the file.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ADD_FAILURE() << reader.Name << " refused " << input << ": " << run.Errors;
            return std::nullopt;
        }
        // For file-writing readers the file replaces stdout as the CSV; a missing file fails the
        // test with both streams shown.
        if (reader.WritesFile) {
            if (!std::filesystem::exists(output)) {
                ADD_FAILURE() << reader.Name << " wrote no CSV: " << run.Csv << run.Errors;
                return std::nullopt;
            }
            run.Csv = ReadFileBytes(output);
        }
        return run;
    }

    TRows Rows(const TReaderRun& run) const {
        TRows rows = ParseCsv(run.Csv);
        // Capped at the row count so that erase never runs past the end of a short CSV.
        const int leading = std::min<int>(GetParam().LeadingRows, static_cast<int>(rows.size()));
        rows.erase(rows.begin(), rows.begin() + leading);
        return rows;
    }

    TTempDir Dir;
};

class WorksheetReaderTest : public ReaderTestBase {};

TEST_P(WorksheetReaderTest, EveryVisitLineIsInItsCells) {
    const TReader& reader = GetParam();
    const auto program = FindReader(reader);
    if (!program)
        GTEST_SKIP() << reader.Program << " is not installed";
    const std::string file = (Dir / ("visits." + reader.Extension)).string();
    auto filter = MakeFilter(reader.Extension, file);
    ExportSampleReport(*filter, {Visits});
    // The band count is read while the filter still exists, and the reset below lets the reader
    // open the file only after the filter object is gone.
    const int reportRows = filter->GetBandCount();
    filter.reset();

    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    // Each band of the report becomes one row of the sheet.
    EXPECT_EQ(rows.size(), static_cast<size_t>(reportRows)) << run->Errors;
    ASSERT_FALSE(rows.empty());
    // The first row is the company title in the reader's encoding and the page label.
    EXPECT_EQ(rows.front(),
              (std::vector<std::string>{reader.Shown("Riverside Fitness & Spa"), "Page 1"}));
    // Every visit line, in report order, fills the first six cells of a row of its own.
    int found = 0;
    // Matches the visits in report order while skipping other rows such as headings; a missing or
    // changed visit leaves found at its index.
    for (const auto& row : rows) {
        if (found == Visits)
            break;
        std::vector<std::string> expected;
        for (const std::string& text : SampleVisitTexts(found))
            expected.push_back(reader.Shown(text));
        if (row == expected)
            ++found;
    }
    // On failure, prints the member number and names of the first visit not found.
    EXPECT_EQ(found, Visits) << "visit line " << found << " is missing (" << reader.Name
                             << "): " << SampleVisitTexts(found)[0] << " "
                             << SampleVisitTexts(found)[2] << " " << SampleVisitTexts(found)[3];
    // The report ends with a row holding only the total.
    EXPECT_EQ(rows.back(), std::vector<std::string>{"Total Visits  1000"});
}

// Names with letters beyond ASCII, as a user opening the file sees them: the Excel file
// holds every one (Windows-1252), a Lotus or Quattro worksheet those of its DOS code page
// and "?" for the others, never another letter.
TEST_P(WorksheetReaderTest, AccentedNamesShowAsTyped) {
    const TReader& reader = GetParam();
    const auto program = FindReader(reader);
    if (!program)
        GTEST_SKIP() << reader.Program << " is not installed";
    const std::vector<std::string> names = {"Lefèvre", "Nuñez", "Strauß", "Ørsted", "Šimon"};
    // Ø and Š have no CP437 place, so the filters store ?; even gnumeric's CP850 reading shows ?,
    // because the stored byte is ? itself.
    const std::vector<std::string> shown =
        reader.Extension == "xls"
            ? names
            : std::vector<std::string>{"Lefèvre", "Nuñez", "Strauß", "?rsted", "?imon"};
    const std::string file = (Dir / ("names." + reader.Extension)).string();
    {
        // Scoped so the filter object is gone before the reader opens the file.
        const auto filter = MakeFilter(reader.Extension, file);
        const TFontSpec font;
        filter->BeginExport(2159, 2794, font);
        filter->OpenPage();
        for (size_t row = 0; row < names.size(); ++row)
            filter->PlaceText(200, 200 + row * 40.0, font, clWhite, TTextAlignment::Left,
                              names[row]);
        filter->ClosePage();
        filter->EndExport();
    }
    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    ASSERT_EQ(rows.size(), names.size()) << run->Csv << run->Errors;
    for (size_t row = 0; row < names.size(); ++row)
        EXPECT_EQ(rows[row], std::vector<std::string>{shown[row]}) << names[row];
}

INSTANTIATE_TEST_SUITE_P(Readers, WorksheetReaderTest, ::testing::ValuesIn(Readers()),
                         [](const auto& info) { return info.param.Name; });

class WorksheetRowRangeReaderTest : public ReaderTestBase {};

// The largest report a format takes reads back whole: nothing cut off, nothing wrapped.
TEST_P(WorksheetRowRangeReaderTest, LastRowThatFitsIsRead) {
    const TReader& reader = GetParam();
    const auto program = FindReader(reader);
    if (!program)
        GTEST_SKIP() << reader.Program << " is not installed";
    const std::string file = (Dir / ("rows." + reader.Extension)).string();
    // The format's row limit as the filter classes declare it; Lotus and Quattro share one.
    const int capacity =
        reader.Extension == "xls" ? TXLSFilter::RowCapacity : TLotusWorksheetFilter::RowCapacity;
    // The filter is a temporary destroyed at the end of this statement, before Convert runs.
    ExportNumberedRows(*MakeFilter(reader.Extension, file), capacity);

    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    // Exactly capacity rows, and each one holds its own number, so no row was dropped, moved or
    // wrapped.
    ASSERT_EQ(rows.size(), static_cast<size_t>(capacity)) << run->Errors;
    for (int row = 0; row < capacity; ++row)
        ASSERT_EQ(rows[row], std::vector<std::string>{std::to_string(row)}) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Readers, WorksheetRowRangeReaderTest, ::testing::ValuesIn(Readers()),
                         [](const auto& info) { return info.param.Name; });

// The workbook: more visits than the Excel File's worksheet holds rows.
constexpr int WorkbookVisits = 16500;

const TWorkbookSample& ExportedWorkbook(const std::string& file) {
    // Built once per process and shared by both workbook tests and every reader; each call exports
    // it again to the given file.
    static TWorkbookSample sample(WorkbookVisits);
    sample.Export(file);
    return sample;
}

const std::vector<TReader>& WorkbookReaders() {
    static const std::vector<TReader> readers = {
        // Gnumeric's plain CSV writes dates its own way; this shows them as formatted.
        {"XLSX_ssconvert", "xlsx", "ssconvert",
         Plain({"--export-type=Gnumeric_stf:stf_assistant", "-O", "format=preserve separator=,"},
               true),
         true, 0, AsWritten},
        {"XLSX_LibreOffice", "xlsx", "soffice", ViaLibreOffice(""), true, 0, AsWritten},
    };
    return readers;
}

class WorkbookReaderTest : public ReaderTestBase {};

// Spreadsheet programs read the table to its total: the titles once, one heading row, a
// row per visit with its date and time shown in their formats, the total.
TEST_P(WorkbookReaderTest, ReadsTheTableToItsTotal) {
    const TReader& reader = GetParam();
    const auto program = FindReader(reader);
    if (!program)
        GTEST_SKIP() << reader.Program << " is not installed";
    const std::string file = (Dir / "visits.xlsx").string();
    const TWorkbookSample& sample = ExportedWorkbook(file);
    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    const size_t visits = sample.Visits().size();
    // Three title rows, one heading row, a row per visit and the total: 16505 rows for 16500
    // visits.
    ASSERT_EQ(rows.size(), 3 + 1 + visits + 1) << run->Errors;
    EXPECT_EQ(rows[0], std::vector<std::string>{"Sample Fitness Club"});
    EXPECT_EQ(rows[1], std::vector<std::string>{"Vitalstep Member Attendance Report"});
    EXPECT_EQ(rows[2], std::vector<std::string>{"For 11/01/26 through 11/30/26"});
    // The headings are compared as written, including the trailing space after ID and the empty
    // fourth heading.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"Mbr #", "Norvanta ID ", "Name", "", "Visit Date",
                                                 "Visit Time"}));
    for (size_t i = 0; i < visits; ++i) {
        const TWorkbookVisit& visit = sample.Visits()[i];
        std::vector<std::string> expected(visit.Texts.begin(), visit.Texts.end());
        expected.push_back(ShownDate(visit.When));
        expected.push_back(ShownTime(visit.When));
        // ASSERT stops at the first wrong visit instead of reporting thousands.
        ASSERT_EQ(rows[4 + i], expected) << "visit " << i;
    }
    // The total sits in the fourth column, with the first three left empty.
    EXPECT_EQ(rows.back(), (std::vector<std::string>{"", "", "", "Total Visits  16500"}));
}

INSTANTIATE_TEST_SUITE_P(Readers, WorkbookReaderTest, ::testing::ValuesIn(WorkbookReaders()),
                         [](const auto& info) { return info.param.Name; });

// openpyxl reads every cell with its type, format and font, and the sheet's frozen
// heading row, autofilter and column widths.
const char* OpenpyxlScript = R"(
import datetime, json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
def cell(c):
    v = c.value
    kind = type(v).__name__
    if isinstance(v, (datetime.datetime, datetime.time)):
        v = v.isoformat()
    return [kind, v, c.number_format, bool(c.font.b), c.font.sz]
json.dump({"sheets": len(book.worksheets), "frozen": sheet.freeze_panes,
           "filter": sheet.auto_filter.ref,
           "widths": [sheet.column_dimensions[c].width for c in "ABCDEF"],
           "rows": [[cell(c) for c in row] for row in sheet.iter_rows()]}, sys.stdout)
)";

// Rebuilds openpyxl's isoformat from the shown text. A date mm/dd/yyyy becomes
// yyyy-mm-ddT00:00:00, since a date cell reads as a datetime at midnight; a time stays hh:mm:ss,
// its isoformat when there is no fraction of a second.
std::string Iso(TDateTime when, bool date) {
    const std::string shown = date ? ShownDate(when) : ShownTime(when);
    return date ? shown.substr(6, 4) + "-" + shown.substr(0, 2) + "-" + shown.substr(3, 2) +
                      "T00:00:00"
                : shown;
}

TEST(WorkbookOpenpyxlTest, EveryVisitRowHasTextCellsAndDateAndTimeCells) {
    // Only /usr/bin is searched for python3 here.
    const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    QProcess probe;
    probe.start(python, {"-c", "import openpyxl"});
    // Skips when no python3 was found, or when openpyxl does not import within a minute.
    if (python.isEmpty() || !probe.waitForFinished(60000) || probe.exitCode() != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    TTempDir dir;
    const std::string file = (dir / "visits.xlsx").string();
    const TWorkbookSample& sample = ExportedWorkbook(file);
    QProcess process;
    process.start(python, {"-c", OpenpyxlScript, QString::fromStdString(file)});
    ASSERT_TRUE(process.waitForFinished(ReaderTimeoutMs));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // Keys and layout as the script above writes them.
    const QJsonObject book = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    EXPECT_EQ(book["sheets"].toInt(), 1);
    EXPECT_EQ(book["frozen"].toString(), "A5"); // below the heading row
    const size_t visits = sample.Visits().size();
    // The autofilter spans heading row 4 to the last visit row, 4 + visits, leaving out the total
    // row.
    EXPECT_EQ(book["filter"].toString().toStdString(), "A4:F" + std::to_string(4 + visits));
    // Every column is wider than the digit of the default 8.43, as its texts need.
    for (const QJsonValue width : book["widths"].toArray())
        EXPECT_GT(width.toDouble(), 8.43);

    const QJsonArray rows = book["rows"].toArray();
    ASSERT_EQ(static_cast<size_t>(rows.size()), 3 + 1 + visits + 1);
    // Each cell reads as [type name, value, number format, bold, size].
    const auto cell = [&](size_t row, int column) { return rows[row].toArray()[column].toArray(); };
    // The titles in their 14-point bold, the headings in 9-point bold.
    EXPECT_EQ(cell(0, 0)[1].toString(), "Sample Fitness Club");
    EXPECT_TRUE(cell(0, 0)[3].toBool());
    EXPECT_EQ(cell(0, 0)[4].toDouble(), 14);
    EXPECT_EQ(cell(3, 4)[1].toString(), "Visit Date");
    EXPECT_TRUE(cell(3, 4)[3].toBool());
    EXPECT_EQ(cell(3, 4)[4].toDouble(), 9);
    for (size_t i = 0; i < visits; ++i) {
        const TWorkbookVisit& visit = sample.Visits()[i];
        SCOPED_TRACE("visit " + std::to_string(i) + " " + visit.Texts[0]);
        const size_t row = 4 + i;
        for (int column = 0; column < 4; ++column) {
            // An empty text reads back from openpyxl as None, whose JSON null turns into an empty
            // string in the value check below, equal to the empty text.
            ASSERT_EQ(cell(row, column)[0].toString(),
                      visit.Texts[column].empty() ? "NoneType" : "str");
            ASSERT_EQ(cell(row, column)[1].toString().toStdString(), visit.Texts[column]);
        }
        // Dates must come back as real date cells with their format, not as text.
        ASSERT_EQ(cell(row, 4)[0].toString(), "datetime");
        ASSERT_EQ(cell(row, 4)[1].toString().toStdString(), Iso(visit.When, true));
        ASSERT_EQ(cell(row, 4)[2].toString(), "mm/dd/yyyy");
        ASSERT_EQ(cell(row, 5)[0].toString(), "time");
        ASSERT_EQ(cell(row, 5)[1].toString().toStdString(), Iso(visit.When, false));
        ASSERT_EQ(cell(row, 5)[2].toString(), "hh:mm:ss");
        // Visit rows are 8-point and not bold.
        ASSERT_FALSE(cell(row, 0)[3].toBool());
        ASSERT_EQ(cell(row, 0)[4].toDouble(), 8);
    }
    // The total label sits in column D of the last row.
    EXPECT_EQ(cell(rows.size() - 1, 3)[1].toString(), "Total Visits  16500");
}

} // namespace
