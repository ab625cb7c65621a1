// Opens worksheet files made by the filters in real spreadsheet readers from the
// distribution's packages (python3-xlrd, gnumeric's ssconvert, libwps-tools' wks2csv,
// LibreOffice), converts them to CSV and checks that every line of the report is in its
// cells. A reader that is not installed skips its tests.
#include "filters/WK1Filter.h"
#include "filters/WQ1Filter.h"
#include "filters/XLSFilter.h"
#include "platform/Cp437.h"
#include "tests/support/SampleReport.h"
#include "tests/support/TempDir.h"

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

constexpr int Visits = 1000;
constexpr int ReaderTimeoutMs = 300000;

// RFC 4180 fields: quoted fields may hold commas, doubled quotes and line breaks.
TRows ParseCsv(const std::string& text) {
    TRows rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, rowStarted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = rowStarted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
            rowStarted = true;
        } else if (c == '\n' || c == '\r') {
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
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}

std::string Recode(const std::string& bytes, const char* from, const char* to) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no conversion from ") + from);
    std::string in = bytes, out(bytes.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    char* outPtr = out.data();
    size_t inLeft = in.size(), outLeft = out.size();
    const size_t result = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1))
        throw std::runtime_error(std::string("cannot convert from ") + from);
    out.resize(out.size() - outLeft);
    return out;
}

// How a reader shows a report text.
using TShownText = std::function<std::string(const std::string&)>;
const TShownText AsWritten = [](const std::string& text) { return text; };
// LibreOffice and libwps take the bytes of a Lotus or Quattro worksheet for the DOS code
// page 437, in which the filters write them.
const TShownText AsCodePage437 = [](const std::string& text) {
    return Recode(ToCp437(text), "CP437", "UTF-8");
};
// gnumeric takes them for code page 850, which has most accented letters where 437 has
// them.
const TShownText AsCodePage850 = [](const std::string& text) {
    return Recode(ToCp437(text), "CP850", "UTF-8");
};

struct TReaderRun {
    std::string Csv;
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
    TShownText Shown;
};

std::string LibreOfficeProfile() {
    static TTempDir profile;
    return QUrl::fromLocalFile(QString::fromStdString(profile.Path().string()))
        .toString()
        .toStdString();
}

QStringList LibreOffice(const std::string& inFilter, const std::string& input,
                        const std::string& output) {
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
    return args;
}

const char* XlrdScript = R"(
import csv, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], encoding_override="cp1252", logfile=sys.stderr)
sheet = book.sheet_by_index(0)
writer = csv.writer(sys.stdout, lineterminator="\n")
for r in range(sheet.nrows):
    writer.writerow(sheet.row_values(r))
)";

auto Plain(std::vector<std::string> options, bool outputArgument) {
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
        return LibreOffice(inFilter, input, output);
    };
}

// Each reader as a user opens the file: no code page or filter chosen.
const std::vector<TReader>& Readers() {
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

void PrintTo(const TReader& reader, std::ostream* out) {
    *out << reader.Name;
}

// The program for a reader, or nothing when it is not installed. xlrd must be importable
// by the distribution's Python.
std::optional<QString> FindReader(const TReader& reader) {
    QString program =
        QStandardPaths::findExecutable(QString::fromStdString(reader.Program), {"/usr/bin"});
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QString::fromStdString(reader.Program));
    if (program.isEmpty())
        return std::nullopt;
    if (reader.Program == "python3") {
        QProcess probe;
        probe.start(program, {"-c", "import xlrd"});
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
            return std::nullopt;
    }
    return program;
}

std::unique_ptr<TExportFilter> MakeFilter(const std::string& extension, const std::string& file) {
    if (extension == "xls")
        return std::make_unique<TXLSFilter>(file);
    if (extension == "wk1")
        return std::make_unique<TWK1Filter>(file);
    return std::make_unique<TWQ1Filter>(file);
}

// As many rows as the format holds, each labelled with its number; 50 rows a page.
void ExportNumberedRows(TExportFilter& filter, int rows) {
    const TFontSpec font;
    filter.BeginExport(2159, 2794, font);
    for (int row = 0; row < rows; ++row) {
        if (row % 50 == 0) {
            filter.ClosePage();
            filter.OpenPage();
        }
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
        const std::string output =
            (work / (std::filesystem::path(input).stem().string() + ".csv")).string();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PYTHONIOENCODING", "utf-8");
        process.setProcessEnvironment(environment);
        process.start(program, reader.Arguments(input, output));
        if (!process.waitForFinished(ReaderTimeoutMs)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << reader.Name << " did not finish";
            return std::nullopt;
        }
        TReaderRun run{process.readAllStandardOutput().toStdString(),
                       process.readAllStandardError().toStdString()};
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            ADD_FAILURE() << reader.Name << " refused " << input << ": " << run.Errors;
            return std::nullopt;
        }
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
    const int reportRows = filter->GetBandCount();
    filter.reset();

    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    EXPECT_EQ(rows.size(), static_cast<size_t>(reportRows)) << run->Errors;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(),
              (std::vector<std::string>{reader.Shown("Riverside Fitness & Spa"), "Page 1"}));
    // Every visit line, in report order, fills the first six cells of a row of its own.
    int found = 0;
    for (const auto& row : rows) {
        if (found == Visits)
            break;
        std::vector<std::string> expected;
        for (const std::string& text : SampleVisitTexts(found))
            expected.push_back(reader.Shown(text));
        if (row == expected)
            ++found;
    }
    EXPECT_EQ(found, Visits) << "visit line " << found << " is missing (" << reader.Name
                             << "): " << SampleVisitTexts(found)[0] << " "
                             << SampleVisitTexts(found)[2] << " " << SampleVisitTexts(found)[3];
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
    const std::vector<std::string> shown =
        reader.Extension == "xls"
            ? names
            : std::vector<std::string>{"Lefèvre", "Nuñez", "Strauß", "?rsted", "?imon"};
    const std::string file = (Dir / ("names." + reader.Extension)).string();
    {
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
    const int capacity =
        reader.Extension == "xls" ? TXLSFilter::RowCapacity : TLotusWorksheetFilter::RowCapacity;
    ExportNumberedRows(*MakeFilter(reader.Extension, file), capacity);

    const auto run = Convert(*program, file);
    if (!run)
        return;
    const TRows rows = Rows(*run);
    ASSERT_EQ(rows.size(), static_cast<size_t>(capacity)) << run->Errors;
    for (int row = 0; row < capacity; ++row)
        ASSERT_EQ(rows[row], std::vector<std::string>{std::to_string(row)}) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(Readers, WorksheetRowRangeReaderTest, ::testing::ValuesIn(Readers()),
                         [](const auto& info) { return info.param.Name; });

} // namespace
