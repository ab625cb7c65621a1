#include "WorksheetRows.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"
#include "platform/Cp1252.h"

std::string_view WorksheetLabelText(std::string_view text, std::string& scratch) {
    // ASCII, all high bits clear, is the same in Windows-1252.
    unsigned char bits = 0;
    for (const char c : text)
        bits |= static_cast<unsigned char>(c);
    if (bits < 0x80 && text.find('\r') == std::string_view::npos)
        return text;
    scratch.clear();
    if (text.find('\r') == std::string_view::npos)
        AppendCp1252(scratch, text);
    else
        AppendCp1252(scratch, ReplaceAll(text, "\r\n", " "));
    return scratch;
}

std::string TooManyRowsMessage(std::string_view formatName, std::int32_t rowCapacity) {
    const bool vowel = !formatName.empty() &&
                       std::string_view("AEIOUaeiou").find(formatName[0]) != std::string_view::npos;
    return "The report has more rows than " + std::string(vowel ? "an " : "a ") +
           std::string(formatName) + " can hold (" + std::to_string(rowCapacity) + ").";
}

void EnsureRowFits(std::int32_t row, std::int32_t rowCapacity, std::string_view formatName) {
    if (row >= rowCapacity)
        throw EExportError(TooManyRowsMessage(formatName, rowCapacity));
}
