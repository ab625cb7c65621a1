/*
 * The out-of-line halves of the byte writer: the escape table's setup, buffer growth, decimals off
 * the digit-pair path, and the slow paths of code-page conversion. Escaped reserves the most room
 * a text can need before handing a text with something special to EscapedAt, which writes into
 * that room unchecked. InCodePage instead appends through Text and Byte.
 */
#include "ByteWriter.h"

#include "Utf8.h"

#include <charconv>

TAsciiEscapes::TAsciiEscapes(std::initializer_list<std::pair<char, std::string_view>> escapes) {
    // Every byte from 0x80 up is special, so a text beyond ASCII always leaves Escaped's plain
    // copy.
    for (std::size_t b = 0x80; b < FSpecial.size(); ++b)
        FSpecial[b] = true;
    for (const auto& [ascii, replacement] : escapes) {
        const auto b = static_cast<unsigned char>(ascii);
        // A character at or above 0x80 makes at() throw std::out_of_range, as the table holds
        // ASCII only.
        FReplacements.at(b) = replacement;
        FSpecial[b] = true;
        FLongest = std::max(FLongest, replacement.size());
    }
}

void TByteWriter::Grow(std::size_t n) {
    const std::size_t size = Size();
    // Doubles the room, or gives just enough for a larger append: room 64 with 60 written and n
    // 100 gives 160.
    const std::size_t capacity =
        std::max(2 * static_cast<std::size_t>(FLimit - FBytes.get()), size + n);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size > 0)
        std::memcpy(bytes.get(), FBytes.get(), size);
    FBytes = std::move(bytes);
    FAt = FBytes.get() + size;
    FLimit = FBytes.get() + capacity;
}

char* ByteWriterDetail::PutAnyDecimal(char* at, long long n) {
    return std::to_chars(at, at + DecimalRoom, n).ptr;
}

TByteWriter& TByteWriter::EscapedAt(char* start, std::string_view utf8,
                                    const TAsciiEscapes& escapes, TCodePageByte codePage) {
    // Byte by byte: such texts are short, a name or a date each.
    char* at = start;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (!escapes.IsSpecial(b)) {
            *at++ = static_cast<char>(b);
            ++i;
        } else if (b < 0x80) {
            const std::string_view replacement = escapes.For(b);
            std::memcpy(at, replacement.data(), replacement.size());
            at += replacement.size();
            ++i;
        } else {
            // A multi-byte character becomes one byte, so the text never outgrows the room Escaped
            // reserved.
            const auto [character, length] = DecodeUtf8(utf8, i);
            *at++ = codePage(character);
            i += length;
        }
    }
    FAt = at;
    return *this;
}

TByteWriter& TByteWriter::InCodePage(std::string_view utf8, TCodePageByte codePage) {
    Reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t run = AsciiRunEnd(utf8, i);
        Text(utf8.substr(i, run - i));
        i = run;
        if (i < utf8.size()) {
            const auto [character, length] = DecodeUtf8(utf8, i);
            Byte(codePage(character));
            i += length;
        }
    }
    return *this;
}

std::string TByteWriter::Release() {
    std::string bytes(View());
    FBytes.reset();
    FAt = FLimit = nullptr;
    return bytes;
}
