#pragma once
// The one way the file formats put their bytes together: texts, decimals, little-endian
// words and texts converted to a single-byte code page with escapes, appended to a buffer
// that grows as it must. A long report writes hundreds of thousands of small fields, so
// every append checks its room inline and only growing is a call; the fast paths the
// formats rely on (digit pairs, eight bytes scanned at a time) live here.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Replacements for ASCII characters that mean something of their own in a file format
// (markup, control words, string delimiters), so that a text holding them is written as
// itself. An empty replacement drops the character.
class TAsciiEscapes {
public:
    TAsciiEscapes(std::initializer_list<std::pair<char, std::string_view>> escapes);
    // Whether the byte is not copied as it is: an escaped character or the start of a
    // character beyond ASCII.
    bool IsSpecial(unsigned char byte) const { return FSpecial[byte]; }
    std::string_view For(unsigned char ascii) const { return FReplacements[ascii]; }
    // The most bytes a text of n UTF-8 bytes can take once converted and escaped.
    std::size_t MostBytesFor(std::size_t n) const { return n * std::max<std::size_t>(FLongest, 1); }

private:
    std::array<std::string_view, 128> FReplacements{};
    std::array<bool, 256> FSpecial{};
    std::size_t FLongest = 0; // bytes of the longest replacement
};

// The byte a single-byte code page stores a character beyond ASCII as ("?" where it has
// none).
using TCodePageByte = char (*)(char32_t character);

namespace ByteWriterDetail {
// The most bytes a decimal takes: a sign and nineteen digits.
inline constexpr std::size_t DecimalRoom = 20;
// PutDecimal's general case, kept out of line so that the common case is inlined.
char* PutAnyDecimal(char* at, long long n);
// Writes n in decimal at `at`, which has room for DecimalRoom bytes; returns the end.
inline char* PutDecimal(char* at, long long n) {
    // A page's numbers are mostly coordinates below 10000: those are written from a
    // table of digit pairs, at a fraction of the cost of the general conversion.
    static constexpr char DigitPairs[] = "00010203040506070809101112131415161718192021222324"
                                         "25262728293031323334353637383940414243444546474849"
                                         "50515253545556575859606162636465666768697071727374"
                                         "75767778798081828384858687888990919293949596979899";
    if (n < 0 || n >= 10000)
        return PutAnyDecimal(at, n);
    const auto u = static_cast<unsigned>(n);
    if (u < 10) {
        *at = static_cast<char>('0' + u);
        return at + 1;
    }
    if (u < 100) {
        std::memcpy(at, DigitPairs + 2 * u, 2);
        return at + 2;
    }
    if (u < 1000) {
        *at = static_cast<char>('0' + u / 100);
        std::memcpy(at + 1, DigitPairs + 2 * (u % 100), 2);
        return at + 3;
    }
    std::memcpy(at, DigitPairs + 2 * (u / 100), 2);
    std::memcpy(at + 2, DigitPairs + 2 * (u % 100), 2);
    return at + 4;
}
} // namespace ByteWriterDetail

// A few bytes, copied as one block of Capacity bytes: a copy of a size known in advance
// is a few moves, where one of any size is a call.
template <std::size_t Capacity> class TShortBytes {
public:
    explicit TShortBytes(std::string_view bytes = {}) : FSize(bytes.size()) {
        if (bytes.size() > Capacity)
            throw std::length_error("too many bytes for TShortBytes");
        std::copy(bytes.begin(), bytes.end(), FBytes.begin());
    }
    // n in decimal, then the bytes of after.
    static TShortBytes Decimal(long long n, std::string_view after = {}) {
        char text[ByteWriterDetail::DecimalRoom + Capacity];
        char* end = ByteWriterDetail::PutDecimal(text, n);
        if (after.size() > Capacity)
            throw std::length_error("too many bytes for TShortBytes");
        end = std::copy(after.begin(), after.end(), end);
        return TShortBytes(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    std::size_t size() const { return FSize; }
    const char* Block() const { return FBytes.data(); }

private:
    std::array<char, Capacity> FBytes{};
    std::size_t FSize;
};

// A 16-bit little-endian field of TByteWriter::Fields.
struct TWord16 {
    unsigned Value; // taken mod 65536
};

class TByteWriter {
public:
    TByteWriter() = default;
    TByteWriter(TByteWriter&&) = default;
    TByteWriter& operator=(TByteWriter&&) = default;

    TByteWriter& Text(std::string_view bytes) {
        char* at = Room(bytes.size());
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        FAt = at + bytes.size();
        return *this;
    }
    TByteWriter& Byte(char byte) {
        char* at = Room(1);
        *at = byte;
        FAt = at + 1;
        return *this;
    }
    // n in decimal, "-" in front when negative.
    TByteWriter& Decimal(long long n) {
        FAt = ByteWriterDetail::PutDecimal(Room(ByteWriterDetail::DecimalRoom), n);
        return *this;
    }
    // n mod 65536: the low byte, then the high byte.
    TByteWriter& Word16(unsigned n) {
        char* at = Room(2);
        at[0] = static_cast<char>(n & 0xFF);
        at[1] = static_cast<char>((n >> 8) & 0xFF);
        FAt = at + 2;
        return *this;
    }
    // n from the lowest byte to the highest.
    TByteWriter& Word32(std::uint32_t n) {
        char* at = Room(4);
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        FAt = at + 4;
        return *this;
    }
    // The fields of a record one after the other (texts, single bytes and TWord16), with
    // one check of the room for all of them: the records of a worksheet are many and
    // small.
    template <typename... TFields> TByteWriter& Fields(const TFields&... fields) {
        char* at = Room((FieldSize(fields) + ...));
        ((at = PutField(at, fields)), ...);
        FAt = at;
        return *this;
    }
    template <std::size_t Capacity> TByteWriter& Short(const TShortBytes<Capacity>& bytes) {
        char* at = Room(Capacity);
        std::memcpy(at, bytes.Block(), Capacity);
        FAt = at + bytes.size();
        return *this;
    }
    // A UTF-8 text in the code page that codePage encodes, the escaped characters written
    // as their replacements in the same pass.
    TByteWriter& Escaped(std::string_view utf8, const TAsciiEscapes& escapes,
                         TCodePageByte codePage) {
        char* const start = Room(escapes.MostBytesFor(utf8.size()));
        // Most texts have nothing to escape or convert: they are copied and checked in one
        // pass, which costs less than either apart.
        bool special = false;
        char* at = start;
        for (const char c : utf8) {
            *at++ = c;
            special |= escapes.IsSpecial(static_cast<unsigned char>(c));
        }
        if (special)
            return EscapedAt(start, utf8, escapes, codePage);
        FAt = at;
        return *this;
    }
    // A UTF-8 text in the code page that codePage encodes. ASCII is the same in every one
    // of these code pages, and most of a text is ASCII: it is copied a run at a time.
    TByteWriter& InCodePage(std::string_view utf8, TCodePageByte codePage);

    // Keeps room for n more bytes, so that a writer used again and again settles at its
    // size once.
    void Reserve(std::size_t n) { Room(n); }
    void Clear() { FAt = FBytes.get(); }
    std::string_view View() const { return {FBytes.get(), Size()}; }
    std::size_t Size() const { return static_cast<std::size_t>(FAt - FBytes.get()); }
    bool Empty() const { return FAt == FBytes.get(); }
    // The bytes written, leaving the writer empty.
    std::string Release();

private:
    // Room for n bytes after those written, where the caller writes them and moves FAt
    // past them. The room is never filled in first.
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(FLimit - FAt) < n)
            Grow(n);
        return FAt;
    }
    void Grow(std::size_t n);
    // Escaped's way for a text with something to escape or convert, written at start.
    TByteWriter& EscapedAt(char* start, std::string_view utf8, const TAsciiEscapes& escapes,
                           TCodePageByte codePage);
    static std::size_t FieldSize(std::string_view bytes) { return bytes.size(); }
    static std::size_t FieldSize(char) { return 1; }
    static std::size_t FieldSize(TWord16) { return 2; }
    static char* PutField(char* at, std::string_view bytes) {
        if (!bytes.empty())
            std::memcpy(at, bytes.data(), bytes.size());
        return at + bytes.size();
    }
    static char* PutField(char* at, char byte) {
        *at = byte;
        return at + 1;
    }
    static char* PutField(char* at, TWord16 word) {
        at[0] = static_cast<char>(word.Value & 0xFF);
        at[1] = static_cast<char>((word.Value >> 8) & 0xFF);
        return at + 2;
    }

    std::unique_ptr<char[]> FBytes;
    char* FAt = nullptr;    // where the next byte goes
    char* FLimit = nullptr; // the end of the room
};

// Where the run of ASCII bytes from `from` ends, looked at eight bytes at a time.
inline std::size_t AsciiRunEnd(std::string_view text, std::size_t from) {
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t at = from;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        if (word & HighBits)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

// Whether the text is ASCII and holds no `excluded` byte, looked at eight bytes at a time:
// a word holds the byte when one of its bytes becomes zero on an exclusive or with it,
// and (w - 0x01...) & ~w & 0x80... is nonzero exactly when some byte of w is zero (given
// no byte has its high bit set, which is tested first).
inline bool IsAsciiWithout(std::string_view text, char excluded) {
    constexpr std::uint64_t Ones = 0x0101010101010101, HighBits = 0x8080808080808080;
    const std::uint64_t spread = Ones * static_cast<unsigned char>(excluded);
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t matches = word ^ spread;
        if ((word & HighBits) != 0 || ((matches - Ones) & ~matches & HighBits) != 0)
            return false;
    }
    for (; at < text.size(); ++at)
        if (static_cast<unsigned char>(text[at]) >= 0x80 || text[at] == excluded)
            return false;
    return true;
}
