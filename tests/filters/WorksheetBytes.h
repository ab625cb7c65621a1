#pragma once
// Byte helpers for the worksheet filter tests.
#include "filters/ExportFilter.h"
#include "platform/Fonts.h"

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// "0F 00 FF" -> the three bytes.
inline std::string Hex(const std::string& text) {
    std::istringstream in(text);
    std::string bytes, pair;
    while (in >> pair)
        bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
    return bytes;
}

struct TRecord {
    unsigned Type;
    std::string Body;
};

// Splits a file of (type, length, body) records, all three worksheet formats' layout;
// raises when a length runs past the end.
inline std::vector<TRecord> SplitRecords(const std::string& bytes) {
    auto word = [&](size_t at) {
        return static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at])) |
               static_cast<unsigned>(static_cast<std::uint8_t>(bytes[at + 1])) << 8;
    };
    std::vector<TRecord> records;
    for (size_t at = 0; at < bytes.size();) {
        if (at + 4 > bytes.size() || at + 4 + word(at + 2) > bytes.size())
            throw std::runtime_error("truncated record at " + std::to_string(at));
        records.push_back({word(at), bytes.substr(at + 4, word(at + 2))});
        at += 4 + word(at + 2);
    }
    return records;
}

// Engine units for a micrometre position, exact enough to survive truncation.
inline double Engine(int micrometres) {
    return (micrometres + 0.5) * 254 * 0.03937L / 1000;
}

// Places a text at a position given in micrometres.
inline void Place(TExportFilter& filter, int left, int top, const std::string& text,
                  const TFontSpec& font, TTextAlignment alignment = TTextAlignment::Left) {
    filter.PlaceText(Engine(left), Engine(top), font, clWhite, alignment, text);
}
