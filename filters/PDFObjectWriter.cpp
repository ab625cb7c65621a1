/*
 * Every byte goes through Lines, which advances both the file offset and the stream counter.
 * BeginObject records an object's offset just before its first line, and Finish writes those
 * offsets as the cross-reference table, followed by the trailer and startxref. Begin must come
 * first, because it sets the output.
 */
#include "PDFObjectWriter.h"

#include "platform/ByteWriter.h"

#include <algorithm>

std::string TPDFObjectWriter::Ref(int object) {
    return std::to_string(object) + " 0 R";
}

void TPDFObjectWriter::Begin(TReplacingFile& output, int firstFree) {
    FOutput = &output;
    FXref.clear();
    FNextObject = firstFree;
    FOffset = 0;
    Line("%PDF-1.2");
}

void TPDFObjectWriter::BeginObject(int object) {
    FXref.push_back({object, FOffset});
    Line(std::to_string(object) + " 0 obj");
}

void TPDFObjectWriter::Line(std::string_view s) {
    Lines(s);
    Lines("\r\n");
}

void TPDFObjectWriter::Lines(std::string_view lines) {
    FOutput->Write(lines);
    FOffset += static_cast<std::int64_t>(lines.size());
    FStreamLength += static_cast<std::int64_t>(lines.size());
}

void TPDFObjectWriter::Finish(int catalog, int information) {
    // The offset of the xref line, which is written after startxref.
    const std::int64_t start = FOffset;
    // Objects are begun out of number order, with the fixed ones last, so the table is sorted; its
    // single subsection from 0 expects every number from 1 to N to be begun exactly once.
    std::sort(FXref.begin(), FXref.end(),
              [](const TXrefEntry& a, const TXrefEntry& b) { return a.Object < b.Object; });
    // One more than the entries, to count the free object 0.
    const auto size = static_cast<long long>(FXref.size()) + 1;
    Line("xref");
    Line("0 " + std::to_string(size));
    Line("0000000000 65535 f");
    TByteWriter entries;
    for (const TXrefEntry& entry : FXref) {
        // The offset in ten digits, zeros in front.
        const std::string digits = std::to_string(entry.Offset);
        if (digits.size() < 10)
            entries.Text(std::string(10 - digits.size(), '0'));
        entries.Text(digits).Text(" 00000 n\r\n");
    }
    Lines(entries.View());
    Line("trailer");
    Line("<< /Root " + Ref(catalog) + " ");
    Line("/Info " + Ref(information) + " ");
    Line("/Size " + std::to_string(size) + " >> ");
    Line("startxref");
    Line(std::to_string(start));
    // The end marker closes the file without a line end.
    FOutput->Write("%%EOF");
}
