#pragma once
#include <cstdio>
#include <string>
#include <string_view>

// A file written through a buffer, where every failure (a full disk included) raises an
// error naming the file instead of being lost in the buffer.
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
    void Fail(const char* what);
    std::string FFileName;
    std::FILE* FFile = nullptr;
    long long FPosition = 0;
};
