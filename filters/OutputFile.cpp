#include "OutputFile.h"

#include "ExportError.h"

#include <cerrno>
#include <cstring>

TOutputFile::TOutputFile(const std::string& fileName) : FFileName(fileName) {
    FFile = std::fopen(fileName.c_str(), "wb");
    if (!FFile)
        throw EExportError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    std::setvbuf(FFile, nullptr, _IONBF, 0);
    FBuffer.reserve(BufferCapacity);
}

TOutputFile::~TOutputFile() {
    // Left open by a failure: what was accepted goes out as far as it can.
    if (FFile) {
        PutOut(FFile, FBuffer);
        std::fclose(FFile);
    }
}

bool TOutputFile::PutOut(std::FILE* file, std::string_view bytes) {
    // The file belongs to this object and its one thread: no stream lock.
    return fwrite_unlocked(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

void TOutputFile::Flush() {
    const bool written = PutOut(FFile, FBuffer);
    FBuffer.clear();
    if (!written)
        Fail("Unable to write to file");
}

void TOutputFile::Fail(const char* what) {
    const int error = errno;
    throw EExportError(std::string(what) + " \"" + FFileName + "\". " + std::strerror(error));
}

void TOutputFile::Write(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (!FFile)
        throw EExportError("Cannot write to closed file \"" + FFileName + "\".");
    // Large pieces go to the file as they are, copied no more than once.
    if (bytes.size() >= DirectWriteSize) {
        Flush();
        if (!PutOut(FFile, bytes))
            Fail("Unable to write to file");
    } else {
        if (FBuffer.size() + bytes.size() > BufferCapacity)
            Flush();
        FBuffer.append(bytes);
    }
    FPosition += static_cast<long long>(bytes.size());
}

void TOutputFile::Close() {
    if (!FFile)
        return;
    std::FILE* file = FFile;
    FFile = nullptr;
    const bool flushed = PutOut(file, FBuffer) && std::fflush(file) == 0;
    const int flushError = errno;
    FBuffer.clear();
    const bool closed = std::fclose(file) == 0;
    if (!flushed) {
        errno = flushError;
        Fail("Unable to write to file");
    }
    if (!closed)
        Fail("Unable to close file");
}
