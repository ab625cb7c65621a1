/*
 * Splits a CSV file into records. The constructor opens the file and steps past a UTF-8 byte order
 * mark. Next reads whole lines through ReadLine and walks them character by character, tracking
 * whether it is inside quotes. When a line ends inside quotes, it reads on into the next line.
 */
#include "CsvReader.h"

#include "cli/ClubDbError.h"

TCsvReader::TCsvReader(const std::filesystem::path& file)
    : FFile(file), FIn(file, std::ios::binary) {
    if (!FIn)
        throw EClubDbError("Cannot read \"" + file.string() + "\"");
    // When the first byte looks like a byte order mark but the three bytes are not one, the stream
    // goes back to the start.
    if (FIn.peek() == 0xEF) {
        char bom[3] = {};
        FIn.read(bom, 3);
        if (std::string(bom, 3) != "\xEF\xBB\xBF")
            FIn.seekg(0);
    }
}

bool TCsvReader::ReadLine(std::string& line) {
    if (!std::getline(FIn, line))
        return false;
    // FLine counts every physical line, blank or continued, so Line is where a record starts in
    // the file.
    ++FLine;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool TCsvReader::Next(TCsvRecord& record) {
    std::string line;
    do {
        if (!ReadLine(line))
            return false;
    } while (line.find_first_not_of(" \t") == std::string::npos);
    record.Line = FLine;
    // A record starts with one empty field; each comma adds one more, so "a," gives "a" and "".
    record.Fields.assign(1, std::string());
    bool quoted = false;
    for (size_t i = 0;; ++i) {
        if (i == line.size()) {
            if (!quoted)
                return true;
            // A quoted field goes on on the next line.
            std::string more;
            if (!ReadLine(more))
                throw EClubDbError("\"" + FFile.string() + "\", line " +
                                   std::to_string(record.Line) + ": a quoted field is not closed");
            // A line break inside quotes is kept as a single LF, since ReadLine has already
            // dropped any CR.
            record.Fields.back() += '\n';
            line = std::move(more);
            // Set to the largest value so the loop's ++i wraps it to 0, the start of the new line.
            i = static_cast<size_t>(-1);
            continue;
        }
        const char c = line[i];
        if (quoted) {
            // Inside quotes a doubled quote gives one quote; a lone quote closes the quoted part,
            // and any text after it joins the same field.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                record.Fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                record.Fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.Fields.emplace_back();
        } else {
            record.Fields.back() += c;
        }
    }
}
