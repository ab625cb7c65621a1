#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// A file written through a buffer, where every failure (a full disk included) raises an
// error naming the file instead of being lost in the buffer. The buffer is the object's
// own: the formats write many short pieces, and a piece added to it costs a fraction of
// a call into the C library.
class TOutputFile {
public:
    // Creates the file or truncates it; raises EExportError when it cannot.
    explicit TOutputFile(const std::string& fileName);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    void Write(std::string_view bytes);
    // Bytes written so far.
    long long Position() const { return FPosition; }
    // Flushes and closes; raises when the last bytes cannot be written.
    void Close();

private:
    static constexpr std::size_t BufferCapacity = 1 << 16;
    static constexpr std::size_t DirectWriteSize = 1 << 12;

    void Fail(const char* what);
    // Writes the bytes to the file unbuffered; whether all of them were written.
    static bool PutOut(std::FILE* file, std::string_view bytes);
    void Flush();
    std::string FFileName;
    std::FILE* FFile = nullptr;
    std::string FBuffer; // bytes accepted and not yet in the file
    long long FPosition = 0;
};
