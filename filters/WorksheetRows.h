#pragma once
// What the three worksheet formats share: how a report text becomes a label's bytes, and
// the guard that keeps the report's rows within the format's row field.
#include <cstdint>
#include <string>
#include <string_view>

// Appends the label bytes of a report text: each CR LF pair becomes one blank (a cell
// holds one line), and the text is stored in Windows-1252.
void AppendWorksheetLabelText(std::string& out, std::string_view text);

// Appends n as Word16 gives it, without a string of its own: a worksheet has hundreds of
// thousands of cells of several such fields each.
inline void AppendWord16(std::string& out, unsigned n) {
    const char bytes[] = {static_cast<char>(n % 256), static_cast<char>((n / 256) % 256)};
    out.append(bytes, 2);
}

// "The report has more rows than a Lotus 123 File can hold (65536)."
std::string TooManyRowsMessage(std::string_view formatName, std::int32_t rowCapacity);

// Raises EExportError when row (counted from 0) lies beyond the format's capacity: a
// larger row number would be cut off by readers or wrap around in the 16-bit row field
// and overwrite earlier rows.
void EnsureRowFits(std::int32_t row, std::int32_t rowCapacity, std::string_view formatName);
