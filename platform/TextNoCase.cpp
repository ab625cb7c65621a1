/*
 * Compares two UTF-8 names without regard to case. Pure ASCII takes a fast path that folds only
 * a-z. Anything else goes through Qt's case-insensitive QString comparison.
 */
#include "TextNoCase.h"

#include <QString>
#include <algorithm>

namespace {
bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only a-z changes; every other byte, including bytes of 0x80 and above, stays as it is.
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool SameTextNoCase(std::string_view a, std::string_view b) {
    // Nearly every name is plain ASCII; only the others need Unicode case folding.
    if (IsAscii(a) && IsAscii(b))
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(),
                          [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
    // Any byte of 0x80 or more sends both texts here. Decoding them as UTF-8 lets letters outside
    // ASCII match across case.
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())),
                        Qt::CaseInsensitive) == 0;
}
