/*
 * Imports members or check-ins from a CSV file into the club's lead or ckusage table. TImportFile
 * reads the header against a fixed list of columns. For each row it then checks the width, UTF-8
 * and length, and keeps the line number for messages. The import functions check keys and values
 * row by row and write each row to a table opened with OpenImportTable. Commit is called only
 * after the whole file has been read. Every error is raised before that point, with the file's
 * name, the line and a note that nothing was imported.
 */
#include "ClubImport.h"

#include "cli/ClubDbError.h"
#include "cli/CsvReader.h"
#include "database/DateLiteral.h"
#include "database/NoCase.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

// MaxLength counts characters as Characters counts them, not bytes.
struct TColumn {
    const char* Name;
    bool Required;
    size_t MaxLength; // characters; 0 for no limit
};

// Only blanks and tabs are trimmed, so a field made only of blanks becomes empty.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A refused value as a message quotes it: cut after its first characters, so that a
// runaway field (a whole file in one quoted name) does not flood the terminal.
std::string Quoted(const std::string& value) {
    constexpr size_t ShownCharacters = 60;
    size_t end = 0;
    // Each step moves end past one lead byte and its continuation bytes, so the cut never splits a
    // multibyte character. A value of 100 characters shows its first 60 followed by the Ellipsis
    // mark; one of 60 characters or fewer is shown whole.
    for (size_t shown = 0; end < value.size() && shown < ShownCharacters; ++shown)
        do
            ++end;
        while (end < value.size() && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80);
    if (end == value.size())
        return "\"" + value + "\"";
    constexpr const char* Ellipsis = "\xE2\x80\xA6";
    return "\"" + value.substr(0, end) + Ellipsis + "\"";
}

// Reads one CSV file against its expected columns, reporting bad rows by line number.
class TImportFile {
public:
    TImportFile(const fs::path& csv, std::vector<TColumn> columns)
        : FFile(csv), FReader(csv), FColumns(std::move(columns)) {
        TCsvRecord header;
        if (!Read(header))
            throw Error(1, "the file is empty; the first line must name the columns");
        FLine = header.Line;
        for (size_t i = 0; i < header.Fields.size(); ++i) {
            // Header names are matched after trimming and ASCII lower-casing, so " LeadNo " names
            // leadno. An unknown name is quoted in the message as it was written.
            const std::string name = LowerAscii(Trimmed(header.Fields[i]));
            bool known = false;
            for (const TColumn& column : FColumns)
                known = known || name == column.Name;
            if (!known)
                throw Error(header.Line, "unknown column " + Quoted(header.Fields[i]) +
                                             "; the columns are " + ColumnList());
            // Two headers that differ only in letter case or surrounding blanks count as the same
            // column.
            if (FPositions.count(name))
                throw Error(header.Line, "the column " + Quoted(name) + " is named twice");
            FPositions[name] = i;
        }
        // Every later row must have exactly as many fields as the header.
        FWidth = header.Fields.size();
        // Optional columns may be absent from the header; Value then returns nothing for them.
        for (const TColumn& column : FColumns)
            if (column.Required && !FPositions.count(column.Name))
                throw Error(header.Line,
                            "the column \"" + std::string(column.Name) + "\" is missing");
    }

    // Returns false at the end of the file. A row that comes back has passed the width check and,
    // for each known column present, the UTF-8 and length checks.
    bool Next() {
        if (!Read(FRecord))
            return false;
        FLine = FRecord.Line;
        if (FRecord.Fields.size() != FWidth)
            throw Error(FLine, std::to_string(FRecord.Fields.size()) +
                                   " fields where the header names " + std::to_string(FWidth));
        for (const TColumn& column : FColumns)
            if (auto value = Value(column.Name)) {
                if (!IsUtf8(*value))
                    throw Error(FLine, std::string(column.Name) +
                                           " is not UTF-8 text; save the file as UTF-8");
                if (column.MaxLength && Characters(*value) > column.MaxLength)
                    throw Error(FLine, std::string(column.Name) + " " + Quoted(*value) +
                                           " is longer than " + std::to_string(column.MaxLength) +
                                           " characters");
            }
        return true;
    }

    int Line() const { return FLine; }

    // The field of the current row, or nothing when the file has no such column.
    std::optional<std::string> Value(const std::string& column) const {
        // Reads the current record, so it is meaningful only after Next has returned true.
        const auto found = FPositions.find(column);
        if (found == FPositions.end())
            return std::nullopt;
        return FRecord.Fields[found->second];
    }

    // After trimming, the field must be digits only, so "+7", "-1", "1.0" and "" are refused even
    // where strtoll would take them. "007" gives 7, while 0 and numbers past the range of long
    // long are refused.
    std::int64_t Key(const std::string& column) const {
        const std::string text = Trimmed(Value(column).value_or(""));
        char* end = nullptr;
        errno = 0;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0' || errno != 0 || value < 1 ||
            text.find_first_not_of("0123456789") != std::string::npos)
            throw Error(FLine, column + " " + Quoted(text) + " is not a whole number from 1 up");
        return value;
    }

    // Returns the exception rather than throwing it, so callers write throw file.Error(...).
    EClubDbError Error(int line, const std::string& what) const {
        return EClubDbError("\"" + FFile.string() + "\", line " + std::to_string(line) + ": " +
                            what + ". Nothing from the file was imported.");
    }

private:
    // Errors from TCsvReader get the same closing note as the errors raised in this class.
    bool Read(TCsvRecord& record) {
        try {
            return FReader.Next(record);
        } catch (const EClubDbError& error) {
            throw EClubDbError(std::string(error.what()) + ". Nothing from the file was imported.");
        }
    }

    std::string ColumnList() const {
        std::string list;
        for (const TColumn& column : FColumns)
            list += (list.empty() ? "" : ", ") + std::string(column.Name);
        return list;
    }

    // Takes the sequence length from the lead byte: 0xxxxxxx means 1, 110xxxxx 2, 1110xxxx 3 and
    // 11110xxx 4. Any other lead byte, such as a stray continuation byte, fails. So does a
    // sequence cut short by the end of the text or by a byte that is not 10xxxxxx.
    static bool IsUtf8(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const size_t length = c < 0x80         ? 1
                                  : (c >> 5) == 6  ? 2
                                  : (c >> 4) == 14 ? 3
                                  : (c >> 3) == 30 ? 4
                                                   : 0;
            if (length == 0 || i + length > text.size())
                return false;
            for (size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                    return false;
            i += length;
        }
        return true;
    }

    // Counts the bytes that are not continuation bytes; "Zoë" is 4 bytes and 3 characters.
    static size_t Characters(const std::string& text) {
        size_t count = 0;
        for (const char c : text)
            count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        return count;
    }

    fs::path FFile;
    TCsvReader FReader;
    std::vector<TColumn> FColumns;
    std::map<std::string, size_t> FPositions;
    size_t FWidth = 0;
    TCsvRecord FRecord;
    int FLine = 0;
};

// Only a file club needs an existing data directory here.
void CheckDataDir(const TClubTables& club) {
    std::error_code ec;
    if (!club.Server && !fs::is_directory(club.DataDir, ec))
        throw EClubDbError("The data directory \"" + club.DataDir.string() + "\" does not exist");
}

// yyyy-mm-dd[ hh:mm[:ss]] (a "T" may stand for the blank), or what a date literal of the
// club's queries accepts (m/d/yyyy h:mm:ss).
bool ParseTimestamp(std::string text, TDateTime& value) {
    // ISO forms are rewritten to the m/d/yyyy form that TryParseDateLiteral reads: "2026-01-31
    // 18:05" becomes "01/31/2026 18:05", and "2026-01-31" becomes "01/31/2026". Only the year's
    // digits are checked here; the month, day and time are left to TryParseDateLiteral.
    text = Trimmed(text);
    if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
        std::string usDate = text.substr(5, 2) + "/" + text.substr(8, 2) + "/" + text.substr(0, 4);
        if (text.size() > 10) {
            if (text[10] != ' ' && text[10] != 'T')
                return false;
            usDate += " " + text.substr(11);
        }
        if (text.substr(0, 4).find_first_not_of("0123456789") != std::string::npos)
            return false;
        return TryParseDateLiteral(usDate, value);
    }
    // Any other form is handed over trimmed but otherwise unchanged.
    return TryParseDateLiteral(text, value);
}

// Returns nothing both for an empty field, which is valid, and for an unknown word, which is not,
// so callers must test valid. Besides true, false, yes, no, 1 and 0, it also takes t, y, f and n,
// in any ASCII letter case.
std::optional<int> ParseLogical(const std::string& text, bool& valid) {
    const std::string value = LowerAscii(Trimmed(text));
    valid = true;
    if (value.empty())
        return std::nullopt;
    if (value == "true" || value == "yes" || value == "1" || value == "t" || value == "y")
        return 1;
    if (value == "false" || value == "no" || value == "0" || value == "f" || value == "n")
        return 0;
    valid = false;
    return std::nullopt;
}

} // namespace

TImportSummary ImportMembers(const TClubTables& club, const fs::path& csv) {
    CheckDataDir(club);
    TImportFile file(csv, {{"leadno", true, 0},
                           {"memberno", true, 20},
                           {"firstname", false, 40},
                           {"lastname", false, 40},
                           {"blue", false, 20},
                           {"fitnessenrolled", false, 0}});
    const std::unique_ptr<TImportTable> lead = OpenImportTable(club, "lead");
    TImportSummary summary;
    // A leadno that appears twice in the file is refused, naming both lines, even though a leadno
    // already in the table is simply replaced.
    std::map<std::int64_t, int> seen; // leadno -> line
    while (file.Next()) {
        ++summary.Rows;
        const std::int64_t leadno = file.Key("leadno");
        if (auto earlier = seen.find(leadno); earlier != seen.end())
            throw file.Error(file.Line(), "leadno " + std::to_string(leadno) + " is on line " +
                                              std::to_string(earlier->second) + " already");
        seen[leadno] = file.Line();
        bool valid = true;
        const std::optional<int> enrolled =
            ParseLogical(file.Value("fitnessenrolled").value_or(""), valid);
        if (!valid)
            throw file.Error(file.Line(), "fitnessenrolled " +
                                              Quoted(*file.Value("fitnessenrolled")) +
                                              " is not true, false, yes, no, 1, 0 or empty");
        // HasKey is asked before Write, while the old row is still there.
        summary.Replaced += lead->HasKey(leadno);
        // Slot 0 holds leadno, slots 1 to 4 hold memberno, firstname, lastname and blue, and slot
        // 5 holds fitnessenrolled. An empty or absent text field and an empty fitnessenrolled stay
        // NULL.
        TRow row(6); // NULL where nothing is given
        row[0] = leadno;
        size_t index = 1;
        for (const char* column : {"memberno", "firstname", "lastname", "blue"}) {
            const std::string value = file.Value(column).value_or("");
            if (!value.empty())
                row[index] = value;
            ++index;
        }
        if (enrolled)
            row[5] = std::int64_t{*enrolled};
        summary.Written += lead->Write(row);
    }
    // Reached only when every row has passed; any error above leaves the function before Commit.
    lead->Commit();
    return summary;
}

TImportSummary ImportCheckIns(const TClubTables& club, const fs::path& csv) {
    CheckDataDir(club);
    TImportFile file(csv, {{"leadid", true, 0}, {"timestamp", true, 0}});
    const std::unique_ptr<TImportTable> ckusage = OpenImportTable(club, "ckusage");
    TImportSummary summary;
    while (file.Next()) {
        ++summary.Rows;
        const std::int64_t leadid = file.Key("leadid");
        TDateTime timestamp = 0;
        // The dereference holds because timestamp is a required column, so the header check
        // guarantees that the column exists.
        if (!ParseTimestamp(*file.Value("timestamp"), timestamp))
            throw file.Error(file.Line(), "timestamp " + Quoted(*file.Value("timestamp")) +
                                              " is not a date and time such as 2026-01-31 "
                                              "18:05:00");
        // A false from Write counts the row as skipped rather than written.
        if (ckusage->Write({leadid, timestamp}))
            ++summary.Written;
        else
            ++summary.Skipped;
    }
    ckusage->Commit();
    return summary;
}
