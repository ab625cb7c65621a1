#pragma once
// What the three worksheet formats share: how a report text becomes a label's bytes, and
// the guard that keeps the report's rows within the format's row field.
#include "platform/ByteWriter.h"

#include <cstdint>
#include <string>
#include <string_view>

// The label bytes of a report text: each CR LF pair becomes one blank (a cell holds one
// line), and the text is stored in the format's code page. Most texts are ASCII without
// a line break and so their own label bytes: they come back as they are; the bytes of
// others are made in scratch.
std::string_view WorksheetLabelText(std::string_view text, TByteWriter& scratch,
                                    TCodePageByte codePage);

// "The report has more rows than a Lotus 123 File can hold (32768)."
std::string TooManyRowsMessage(std::string_view formatName, std::int32_t rowCapacity);

// Raises EExportError when row (counted from 0) lies beyond the format's capacity: a
// larger row number would be cut off by readers or wrap around in the 16-bit row field
// and overwrite earlier rows.
void EnsureRowFits(std::int32_t row, std::int32_t rowCapacity, std::string_view formatName);
