/*
 * Finds the mount point holding a path. It reads the mount points of the live table and of fstab,
 * then picks the longest one that holds the normalised path, matching whole components.
 */
#include "MountPoint.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The tables write blanks, tabs, newlines and backslashes in names as three octal digits.
std::string DecodeOctalEscapes(const std::string& field) {
    std::string decoded;
    for (size_t i = 0; i < field.size(); ++i) {
        // The escape needs three characters after the backslash, all of them octal digits. For
        // example, "a\040b" becomes "a b". A short or non-octal escape is kept as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.find_first_not_of("01234567") == std::string::npos) {
                decoded += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        decoded += field[i];
    }
    return decoded;
}

// Without "." and ".." and without a trailing delimiter, the root excepted.
std::string Normal(const fs::path& path) {
    std::string text = path.lexically_normal().string();
    // For example, "/mnt/share/" becomes "/mnt/share", but "/" stays as it is.
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool Holds(const std::string& mountPoint, const std::string& path) {
    if (mountPoint == "/")
        return true;
    // The match must end at a component boundary: "/mnt/a" holds "/mnt/a/b" but not "/mnt/ab".
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

std::vector<fs::path> MountPointsIn(const std::string& table) {
    std::vector<fs::path> mountPoints;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint;
        // Blank lines and one-field lines fail the extraction, so device is never empty when
        // front() is read.
        if (!(fields >> device >> mountPoint) || device.front() == '#')
            continue;
        mountPoint = DecodeOctalEscapes(mountPoint);
        // Fields that are not absolute paths, such as "none" or "swap", are left out.
        if (!mountPoint.empty() && mountPoint.front() == '/')
            mountPoints.emplace_back(mountPoint);
    }
    return mountPoints;
}

fs::path MountPointOf(const fs::path& path, const std::vector<fs::path>& mountPoints) {
    const std::string target = Normal(path);
    std::string best = "/";
    for (const fs::path& mountPoint : mountPoints) {
        const std::string candidate = Normal(mountPoint);
        // Only a strictly longer candidate replaces best. So "/" remains the fallback, and a mount
        // point listed in both tables counts once.
        if (candidate.size() > best.size() && Holds(candidate, target))
            best = candidate;
    }
    return best;
}

fs::path MountPointOf(const fs::path& path) {
    std::error_code ec;
    // If either step fails, the path from the step before is used as it is.
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        absolute = path;
    fs::path resolved = fs::weakly_canonical(absolute, ec);
    if (ec)
        resolved = absolute;
    std::vector<fs::path> mountPoints = MountPointsIn(ReadAll("/proc/self/mounts"));
    const std::vector<fs::path> configured = MountPointsIn(ReadAll("/etc/fstab"));
    // The fstab entries are appended so that a configured share that is not mounted is still
    // found.
    mountPoints.insert(mountPoints.end(), configured.begin(), configured.end());
    return MountPointOf(resolved, mountPoints);
}
