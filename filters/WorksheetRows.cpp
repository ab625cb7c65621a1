/*
 * Shared by the worksheet filters. One helper turns report texts into label bytes, and another
 * refuses row numbers the format's row field cannot hold.
 */
#include "WorksheetRows.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"

std::string_view WorksheetLabelText(std::string_view text, TByteWriter& scratch,
                                    TCodePageByte codePage) {
    // ASCII is the same in every code page of these formats.
    if (IsAsciiWithout(text, '\r'))
        return text;
    scratch.Clear();
    // A text without a CR converts straight from the view, which avoids the copy that ReplaceAll
    // makes.
    if (text.find('\r') == std::string_view::npos)
        scratch.InCodePage(text, codePage);
    else
        scratch.InCodePage(ReplaceAll(text, "\r\n", " "), codePage);
    // The view stays valid only until scratch is cleared again.
    return scratch.View();
}

std::string TooManyRowsMessage(std::string_view formatName, std::int32_t rowCapacity) {
    // The article follows the name's first letter: a name that starts with a vowel takes "an".
    const bool vowel = !formatName.empty() &&
                       std::string_view("AEIOUaeiou").find(formatName[0]) != std::string_view::npos;
    return "The report has more rows than " + std::string(vowel ? "an " : "a ") +
           std::string(formatName) + " can hold (" + std::to_string(rowCapacity) + ").";
}

void EnsureRowFits(std::int32_t row, std::int32_t rowCapacity, std::string_view formatName) {
    // Rows 0 to rowCapacity - 1 fit. With a capacity of 32768, row 32767 passes and row 32768
    // throws.
    if (row >= rowCapacity)
        throw EExportError(TooManyRowsMessage(formatName, rowCapacity));
}
