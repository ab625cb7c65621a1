/*
 * Converts between UTF-8 and Windows-1252 bytes. Bytes below 0x80 and from 0xA0 to 0xFF stand for
 * the same code point, so only 0x80 to 0x9F go through HighControls, in both directions.
 */
#include "Cp1252.h"

#include "ByteWriter.h"

#include <array>

namespace {

// Code points of bytes 0x80 to 0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes at most suffice, as every code point reaching it is below 0x10000. Example: 0x20AC
// gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char Cp1252Byte(char32_t character) {
    // Code points 0x80 to 0x9F fall through to the table. No table entry is below 0x100, so they
    // end as "?".
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return static_cast<char>(character);
    // A zero entry never matches here, because character 0 was already returned above.
    for (size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == character)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string ToCp1252(std::string_view utf8) {
    return TByteWriter().InCodePage(utf8, Cp1252Byte).Release();
}

std::string FromCp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        char32_t cp = b;
        if (b >= 0x80 && b <= 0x9F)
            cp = HighControls[b - 0x80] ? HighControls[b - 0x80] : U'?';
        AppendUtf8(out, cp);
    }
    return out;
}
