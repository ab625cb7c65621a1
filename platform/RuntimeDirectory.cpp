/*
 * Finds this user's directory for run-time files. It uses $XDG_RUNTIME_DIR when that is an
 * absolute path that passes the privacy check. Otherwise it uses a directory named after the uid
 * under the temporary directory, creating it if needed and checking it the same way.
 */
#include "RuntimeDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsPrivateDirectory(const std::filesystem::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0)
        return false;
    // lstat does not follow a final symlink, so a link to a private directory fails S_ISDIR. The
    // mask 077 covers the group and other bits, so mode 0700 passes and 0750 fails.
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

} // namespace

std::filesystem::path UserRuntimeDirectory() {
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        const std::filesystem::path path(xdg);
        if (path.is_absolute() && IsPrivateDirectory(path))
            return path;
    }
    std::error_code ec;
    // On failure ec is set, and /tmp is used instead.
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec)
        base = "/tmp";
    const std::filesystem::path path = base / ("vitalstep-" + std::to_string(getuid()));
    // EEXIST is accepted because an earlier run may have made the directory. The privacy check
    // below then decides whether that existing path may be used.
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        throw ERuntimeDirectory("Cannot create the directory " + path.string() + ": " +
                                std::strerror(errno));
    if (!IsPrivateDirectory(path))
        throw ERuntimeDirectory("The directory " + path.string() +
                                " is not a private directory of this user.");
    return path;
}
