#pragma once
// A buffer that the formats write their many small records into through a plain pointer:
// a long report has hundreds of thousands of texts, and a bounds check and a call for
// every field of every record cost more than the bytes themselves.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

class TByteBuffer {
public:
    // Room for n more bytes after those kept; write them, then Keep where they end.
    char* Room(std::size_t n) {
        // The string's own size is the most the buffer has held, so that bytes written
        // again are not first filled in.
        if (FBytes.size() - FSize < n)
            FBytes.resize(std::max(FBytes.size() * 2, FSize + n));
        return FBytes.data() + FSize;
    }
    // Keeps the bytes written into the room up to end.
    void Keep(const char* end) { FSize = static_cast<std::size_t>(end - FBytes.data()); }
    void Clear() { FSize = 0; }
    std::string_view View() const { return {FBytes.data(), FSize}; }
    std::size_t Size() const { return FSize; }

private:
    std::string FBytes;
    std::size_t FSize = 0;
};

// A few bytes, copied as one block of Capacity bytes: a copy of a size known in advance
// is a few moves, where one of any size is a call.
template <std::size_t Capacity> class TShortBytes {
public:
    static constexpr std::size_t Size = Capacity;

    explicit TShortBytes(std::string_view bytes = {}) : FSize(bytes.size()) {
        if (bytes.size() > Capacity)
            throw std::length_error("too many bytes for TShortBytes");
        std::copy(bytes.begin(), bytes.end(), FBytes.begin());
    }
    std::size_t size() const { return FSize; }
    // The room at out must hold Capacity bytes; those past size() are left undefined.
    char* PutInto(char* out) const {
        std::memcpy(out, FBytes.data(), Capacity);
        return out + FSize;
    }

private:
    std::array<char, Capacity> FBytes{};
    std::size_t FSize;
};

// Copies the bytes to out and returns the end. (std::copy, unlike memcpy, accepts the
// null data of an empty view.)
inline char* PutBytes(char* out, std::string_view bytes) {
    return std::copy(bytes.begin(), bytes.end(), out);
}

// n as Word16 gives it: n mod 256, then n div 256 (mod 256).
inline char* PutWord16(char* out, unsigned n) {
    out[0] = static_cast<char>(n % 256);
    out[1] = static_cast<char>((n / 256) % 256);
    return out + 2;
}
