#include "ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

TReplacingFile::TReplacingFile(const std::string& fileName) : FFileName(fileName) {
    FTarget = fileName;
    std::error_code ec;
    // A link is followed, so that the file it names is replaced rather than the link.
    if (fs::is_symlink(FTarget, ec)) {
        const fs::path resolved = fs::weakly_canonical(FTarget, ec);
        if (!ec)
            FTarget = resolved;
    }
    struct stat info {};
    const bool exists = stat(FTarget.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode))
        Fail("create", EISDIR);
    FBuffer.reserve(BufferCapacity);
    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe (/dev/stdout) holds no file to replace: write into it.
        FFd = open(FTarget.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (FFd < 0)
            Fail("create", errno);
        return;
    }
    // A file the user may not write stays as it is, as it would if written in place.
    if (exists && access(FTarget.c_str(), W_OK) != 0)
        Fail("create", errno);
    FReplaces = exists;
    const fs::path directory = FTarget.has_parent_path() ? FTarget.parent_path() : fs::path(".");
    // Appended rather than "." + name: GCC 12's -O3 reports a false overlap (-Wrestrict)
    // in std::string's operator+ with a literal on the left.
    std::string hidden(1, '.');
    hidden += FTarget.filename().string();
    hidden += ".XXXXXX";
    std::string pattern = (directory / hidden).string();
    FFd = mkostemp(pattern.data(), O_CLOEXEC);
    if (FFd < 0) {
        // A folder that takes no new files (a shared settings folder that belongs to the
        // administrator) while the file in it is the user's to write: rewritten in place,
        // as the file would be without a replacer.
        if (exists && (errno == EACCES || errno == EPERM)) {
            FFd = open(FTarget.c_str(), O_WRONLY | O_CLOEXEC);
            if (FFd < 0)
                Fail("create", errno);
            FRewritesInPlace = true;
            return;
        }
        Fail("create", errno);
    }
    FTemporary = pattern;
    if (!exists) {
        if (fchmod(FFd, NewFileMode()) != 0)
            Abandon("create", errno);
        return;
    }
    // The new file takes the place of the old one with its owner, group and permissions,
    // so that the other users who share it keep their rights to it. Only root may give a
    // file away; a user may still pass on the group when a member of it.
    if (fchown(FFd, info.st_uid, info.st_gid) != 0)
        (void)!fchown(FFd, static_cast<uid_t>(-1), info.st_gid);
    if (fchmod(FFd, info.st_mode & 07777) != 0)
        Abandon("create", errno);
}

TReplacingFile::~TReplacingFile() {
    if (FFd >= 0)
        close(FFd);
    if (!FTemporary.empty())
        unlink(FTemporary.c_str());
}

void TReplacingFile::Abandon(const char* what, int error) {
    close(FFd);
    FFd = -1;
    unlink(FTemporary.c_str());
    FTemporary.clear();
    Fail(what, error);
}

void TReplacingFile::Write(std::string_view bytes) {
    if (bytes.empty())
        return;
    if (FFd < 0)
        Fail("write", EBADF);
    if (bytes.size() >= DirectWriteSize) {
        PutOut(FBuffer);
        FBuffer.clear();
        PutOut(bytes);
    } else {
        if (FBuffer.size() + bytes.size() > BufferCapacity) {
            PutOut(FBuffer);
            FBuffer.clear();
        }
        FBuffer.append(bytes);
    }
}

void TReplacingFile::PutOut(std::string_view bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(FFd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            Fail("write", written < 0 ? errno : EIO);
        done += static_cast<size_t>(written);
    }
    FWritten += static_cast<off_t>(bytes.size());
}

void TReplacingFile::Finish() {
    if (FFd < 0)
        return;
    PutOut(FBuffer);
    FBuffer.clear();
    FBuffer.shrink_to_fit();
    // A file that replaces another is on the disk before the rename, so that a crash
    // cannot leave an empty file in place of the old one. A new file has nothing to
    // lose, and a multi-page export writes thousands of them.
    if (FReplaces && !FTemporary.empty() && fdatasync(FFd) != 0)
        Fail("write", errno);
    // Rewritten in place, the file loses what the old one had beyond the new bytes.
    if (FRewritesInPlace && ftruncate(FFd, FWritten) != 0)
        Fail("write", errno);
    const int fd = FFd;
    FFd = -1;
    if (close(fd) != 0)
        Fail("write", errno);
}

void TReplacingFile::Commit() {
    Finish();
    if (FTemporary.empty())
        return;
    if (rename(FTemporary.c_str(), FTarget.c_str()) != 0)
        Fail("create", errno);
    FTemporary.clear();
}

void TReplacingFile::Fail(const char* what, int error) const {
    throw EFileError(std::string("Cannot ") + what + " file \"" + FFileName + "\". " +
                     std::strerror(error));
}

TReplacingFile& TReplacingFiles::Add(const std::string& fileName) {
    return *FFiles.emplace_back(std::make_unique<TReplacingFile>(fileName));
}

void TReplacingFiles::Commit() {
    for (const std::unique_ptr<TReplacingFile>& file : FFiles)
        file->Commit();
    FFiles.clear();
}
