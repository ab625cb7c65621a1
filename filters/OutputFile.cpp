#include "OutputFile.h"

#include "ExportError.h"

#include <cerrno>
#include <cstring>

TOutputFile::TOutputFile(const std::string& fileName) : FFileName(fileName) {
    FFile = std::fopen(fileName.c_str(), "wb");
    if (!FFile)
        throw EExportError("Cannot create file \"" + fileName + "\". " + std::strerror(errno));
    std::setvbuf(FFile, nullptr, _IOFBF, 1 << 16);
}

TOutputFile::~TOutputFile() {
    if (FFile)
        std::fclose(FFile);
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
    // The file belongs to this object and its one thread: no stream lock on every write.
    if (fwrite_unlocked(bytes.data(), 1, bytes.size(), FFile) != bytes.size())
        Fail("Unable to write to file");
    FPosition += static_cast<long long>(bytes.size());
}

void TOutputFile::Close() {
    if (!FFile)
        return;
    std::FILE* file = FFile;
    FFile = nullptr;
    const bool flushed = std::fflush(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!flushed) {
        errno = flushError;
        Fail("Unable to write to file");
    }
    if (!closed)
        Fail("Unable to close file");
}
