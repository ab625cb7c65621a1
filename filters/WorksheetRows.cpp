#include "WorksheetRows.h"

#include "filters/ExportError.h"
#include "filters/FilterHelpers.h"

#include <cstdint>
#include <cstring>

namespace {
// Whether the text has a byte of 0x80 or above (not ASCII) or a CR. Texts are short and
// there is one for every cell, so eight bytes are tested at a time: a word has a CR when
// one of its bytes becomes zero on an exclusive or with CRs, and (w - 0x01...) & ~w &
// 0x80... is nonzero exactly when some byte of w is zero (given no byte has its high bit
// set, which is tested first).
bool NeedsConversion(std::string_view text) {
    constexpr std::uint64_t Ones = 0x0101010101010101, HighBits = 0x8080808080808080;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t crs = word ^ (Ones * '\r');
        if ((word & HighBits) != 0 || ((crs - Ones) & ~crs & HighBits) != 0)
            return true;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80 || text[at] == '\r')
            return true;
    return false;
}
} // namespace

std::string_view WorksheetLabelText(std::string_view text, std::string& scratch,
                                    TAppendInCodePage appendInCodePage) {
    // ASCII is the same in every code page of these formats.
    if (!NeedsConversion(text))
        return text;
    scratch.clear();
    if (text.find('\r') == std::string_view::npos)
        appendInCodePage(scratch, text);
    else
        appendInCodePage(scratch, ReplaceAll(text, "\r\n", " "));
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
