#pragma once
// A file written under a temporary name beside its target and renamed over the target
// once complete, so that the target holds either its old bytes or all of the new ones,
// never a part. Until Commit the target is untouched; a writer destroyed without Commit
// (an error on the way) removes its temporary file. Every file that must never be seen
// half-written goes through here: exports, their page files, saved reports, the settings
// files and the engine configuration.
//
// The new file keeps the old one's permissions and, where the system allows, its owner
// and group: a settings file shared by the club's workstations stays writable by all of
// them after one of them, or root, rewrote it. Where the folder takes no new file but the
// file is the user's to write, the file is rewritten in place instead.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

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

    // Raises EFileError when the bytes cannot be written. Formats write many short
    // pieces: they wait in the object's own buffer, where adding one costs a fraction
    // of a call into the system; a large piece goes out as it is, copied no more than
    // once.
    void Write(std::string_view bytes);
    // Writes out what waits in the buffer and closes the file: its bytes are complete,
    // still under the temporary name. For a set of files that go in place together
    // once every one of them is complete.
    void Finish();
    // Finishes the file if that is not done and puts it in place of the target.
    void Commit();
    const std::string& FileName() const { return FFileName; }

private:
    static constexpr std::size_t BufferCapacity = 1 << 16;
    static constexpr std::size_t DirectWriteSize = 1 << 12;

    void PutOut(std::string_view bytes);
    [[noreturn]] void Fail(const char* what, int error) const;
    // Fails after removing the temporary file the constructor made, which no destructor
    // will remove when the constructor raises.
    [[noreturn]] void Abandon(const char* what, int error);

    std::string FFileName; // as given, for messages
    std::filesystem::path FTarget;
    std::filesystem::path FTemporary; // empty when writing in place (a device or pipe)
    bool FReplaces = false;           // whether a file of the target's name exists
    // Written into the target itself, where its folder takes no new file: cut to the new
    // length when finished.
    bool FRewritesInPlace = false;
    off_t FWritten = 0;  // bytes put out to the file
    int FFd = -1;        // -1 once finished
    std::string FBuffer; // bytes accepted and not yet in the file
};

// Files that go in place together, as the pages of one export: each is written and
// finished in turn, and Commit puts every one of them in place; destroyed before that,
// the set removes them all, and the files of those names stay as they were.
class TReplacingFiles {
public:
    // A new file of the set, open for writing. Raises EFileError as TReplacingFile does.
    TReplacingFile& Add(const std::string& fileName);
    // Commits the files in the order they were added.
    void Commit();

private:
    std::vector<std::unique_ptr<TReplacingFile>> FFiles;
};
