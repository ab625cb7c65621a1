/*
 * Decodes one multi-byte UTF-8 sequence from its lead byte and continuation bytes.
 */
#include "Utf8.h"

std::pair<char32_t, std::size_t> DecodeUtf8(std::string_view utf8, std::size_t i) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Bytes below 0xC0 cannot start a sequence, so they get length 0 and are reported as
    // malformed.
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > utf8.size())
        return {MalformedUtf8, 1};
    // The mask keeps the lead's payload bits. Example: for C3 A9 the mask is 0x1F, giving 0x03,
    // and (0x03 << 6) | 0x29 is U+00E9.
    char32_t character = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        if ((next & 0xC0) != 0x80)
            return {MalformedUtf8, 1};
        character = (character << 6) | (next & 0x3F);
    }
    return {character, length};
}
