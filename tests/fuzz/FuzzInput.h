#pragma once
// Turns a fuzzer's bytes into the values a target needs. Every reader takes what is left
// when the bytes run out, so any input, even an empty one, gives a complete case.
#include <cstddef>
#include <cstdint>
#include <string>

class TFuzzInput {
public:
    TFuzzInput(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}

    bool Empty() const { return FAt >= FSize; }

    std::uint8_t Byte() { return Empty() ? 0 : FData[FAt++]; }

    // A number in [low, high].
    long long Int(long long low, long long high) {
        unsigned long long value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        const unsigned long long span = static_cast<unsigned long long>(high - low) + 1;
        return low + static_cast<long long>(value % span);
    }

    bool Bool() { return Byte() & 1; }

    // A text of at most maxLength bytes, its length taken from the first byte.
    std::string Text(std::size_t maxLength) {
        const std::size_t length = Byte() % (maxLength + 1);
        std::string text;
        while (text.size() < length && !Empty())
            text += static_cast<char>(Byte());
        return text;
    }

    // Everything not read yet.
    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(FData) + FAt,
                         reinterpret_cast<const char*>(FData) + FSize);
        FAt = FSize;
        return rest;
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FAt = 0;
};
