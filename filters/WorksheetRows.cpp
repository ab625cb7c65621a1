#include "WorksheetRows.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"
#include "platform/Cp1252.h"

void AppendWorksheetLabelText(std::string& out, std::string_view text) {
    // Most texts hold no line break at all.
    if (text.find('\r') == std::string_view::npos)
        AppendCp1252(out, text);
    else
        AppendCp1252(out, ReplaceAll(text, "\r\n", " "));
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
