/*
 * Parses the CRLF-separated text of a PDF written by the filter back into its objects and checks
 * its cross-reference table against them. PdfObjects walks the file line by line with Line and
 * OpenedObject, collecting each object's text. PdfStructureIsSound follows startxref to the table
 * and checks each 20-byte entry's offset against the line it names. It then uses PdfObjects to
 * count the objects and to find each stream's indirect length object.
 */
#include "PdfStructure.h"

#include <cctype>

namespace {

// Text from at up to the next CRLF, without it, or the rest of the file when no CRLF follows;
// callers step past a line by adding its size plus 2.
std::string Line(const std::string& pdf, size_t at) {
    const size_t end = pdf.find("\r\n", at);
    return pdf.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// The object number of a line "N 0 obj", or 0.
int OpenedObject(const std::string& line) {
    const size_t digits = line.find(" 0 obj");
    // Rejects a line with no number before " 0 obj" (digits is 0), without that text, or with
    // anything after it, so "12 0 obj" gives 12 but "12 0 obj <<" gives 0.
    if (digits == 0 || digits == std::string::npos || digits + 6 != line.size())
        return 0;
    for (size_t i = 0; i < digits; ++i)
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            return 0;
    return std::stoi(line.substr(0, digits));
}

} // namespace

std::map<int, std::string> PdfObjects(const std::string& pdf) {
    std::map<int, std::string> objects;
    size_t start = std::string::npos;
    int number = 0;
    // An opening line is only looked for outside an object and endobj only inside one, so an "N 0
    // obj" line inside an object is not taken as a new object.
    for (size_t at = 0; at < pdf.size();) {
        const std::string line = Line(pdf, at);
        const size_t next = at + line.size() + 2;
        if (start == std::string::npos) {
            // 0 stands for no object, which works because object 0 is only the free table entry
            // and is never opened.
            if ((number = OpenedObject(line)) != 0)
                start = at;
        } else if (line == "endobj") {
            // next already counts the CRLF after endobj, so the stored text ends with it; a
            // repeated object number overwrites the earlier text.
            objects[number] = pdf.substr(start, next - start);
            start = std::string::npos;
        }
        at = next;
    }
    return objects;
}

::testing::AssertionResult PdfStructureIsSound(const std::string& pdf) {
    const std::string marker = "\r\nstartxref\r\n";
    const size_t startxref = pdf.rfind(marker);
    if (startxref == std::string::npos || !pdf.ends_with("\r\n%%EOF"))
        return ::testing::AssertionFailure() << "no startxref / %%EOF at the end";
    // The line after startxref holds the byte offset of the table.
    const size_t table = std::stoull(Line(pdf, startxref + marker.size()));
    if (Line(pdf, table) != "xref")
        return ::testing::AssertionFailure() << "startxref " << table << " misses the table";
    // 6 skips "xref" and its CRLF, landing on the subsection header "0 N".
    size_t at = table + 6;
    const std::string header = Line(pdf, at);
    if (header.rfind("0 ", 0) != 0)
        return ::testing::AssertionFailure() << "bad subsection header " << header;
    const int size = std::stoi(header.substr(2));
    at += header.size() + 2;
    if (pdf.substr(at, 20) != "0000000000 65535 f\r\n")
        return ::testing::AssertionFailure() << "bad free entry";
    // at starts on the free entry and moves 20 bytes per object, so with size 3 the entries for
    // objects 1 and 2 are read at at+20 and at+40, leaving at on the last entry.
    for (int object = 1; object < size; ++object) {
        at += 20;
        const std::string entry = pdf.substr(at, 20);
        if (entry.size() != 20 || entry.substr(10) != " 00000 n\r\n")
            return ::testing::AssertionFailure() << "bad entry for object " << object;
        const size_t offset = std::stoull(entry.substr(0, 10));
        if (Line(pdf, offset) != std::to_string(object) + " 0 obj")
            return ::testing::AssertionFailure()
                   << "object " << object << " is not at " << offset << ": " << Line(pdf, offset);
    }
    // The line right after the last entry must be the trailer, so a table with more entries than
    // its size fails here.
    if (Line(pdf, at + 20) != "trailer")
        return ::testing::AssertionFailure() << "table longer than its size " << size;
    const auto objects = PdfObjects(pdf);
    // Object 0 is the free entry, so a table of size N expects N-1 objects in the file.
    if (objects.size() != static_cast<size_t>(size - 1))
        return ::testing::AssertionFailure()
               << objects.size() << " objects in the file, table size " << size;
    const std::string lengthOpen = "<< /Length ", lengthClose = " 0 R >> \r\nstream\r\n";
    for (const auto& [number, text] : objects) {
        const size_t open = text.find(lengthOpen);
        if (open == std::string::npos)
            continue;
        const size_t close = text.find(lengthClose, open);
        const int lengthNumber = std::stoi(text.substr(open + lengthOpen.size()));
        const std::string& lengthObject = objects.at(lengthNumber);
        // The declared length is the second line of the length object, after its "N 0 obj" line.
        const long declared = std::stol(Line(lengthObject, lengthObject.find("\r\n") + 2));
        const size_t data = close + lengthClose.size();
        const size_t end = text.find("endstream\r\n", data);
        // end - data counts the declared bytes, which run through the last line's CR, plus the LF
        // before endstream, hence declared + 1.
        if (static_cast<long>(end - data) != declared + 1)
            return ::testing::AssertionFailure() << "stream " << number << " holds " << end - data
                                                 << " bytes, declares " << declared;
    }
    return ::testing::AssertionSuccess();
}
