#pragma once
// A file written under a temporary name beside its target and renamed over the target
// once complete, so that the target holds either its old bytes or all of the new ones,
// never a part. Until Commit the target is untouched; a writer destroyed without Commit
// (an error on the way) removes its temporary file.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A file that cannot be created or written; the message names the file and the reason.
struct EFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TReplacingFile {
public:
    // Raises EFileError when the file could not be created there: a missing directory,
    // a read-only file or directory, a directory of that name.
    explicit TReplacingFile(const std::string& fileName);
    ~TReplacingFile();
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    // Buffered; raises EFileError when the bytes cannot be written.
    void Write(std::string_view bytes);
    // Writes what is buffered and puts the file in place of the target.
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(const char* what, int error) const;

    std::string FFileName; // as given, for messages
    std::filesystem::path FTarget;
    std::filesystem::path FTemporary; // empty when writing in place (a device or pipe)
    int FFd = -1;
    std::string FBuffer;
};
