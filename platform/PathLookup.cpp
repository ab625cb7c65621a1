/*
 * Resolves a path whose components may differ in case from the names on disk. A component that
 * exists as written is kept; any other is replaced by the first directory entry whose name matches
 * it without regard to case. Once a component has no match, it and the rest are appended as
 * written.
 */
#include "PathLookup.h"

#include <QString>
#include <system_error>

namespace fs = std::filesystem;

namespace {
bool SameNameNoCase(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}
} // namespace

fs::path FindPathNoCase(const fs::path& path) {
    std::error_code ec;
    if (path.empty() || fs::exists(path, ec))
        return path;
    fs::path resolved = path.root_path();
    fs::path relative = path.relative_path();
    for (auto it = relative.begin(); it != relative.end(); ++it) {
        const fs::path& part = *it;
        fs::path candidate = resolved / part;
        // "." and ".." are kept without a lookup, and an exact name wins over a case-insensitive
        // one.
        if (part == "." || part == ".." || fs::exists(candidate, ec)) {
            resolved = candidate;
            continue;
        }
        // A relative path with nothing resolved yet is searched in the current directory.
        const fs::path directory = resolved.empty() ? fs::path(".") : resolved;
        bool found = false;
        for (fs::directory_iterator entries(directory, ec), end; !ec && entries != end;
             entries.increment(ec)) {
            if (SameNameNoCase(entries->path().filename().string(), part.string())) {
                resolved /= entries->path().filename();
                found = true;
                break;
            }
        }
        if (!found) {
            // Nothing further can exist below a missing component.
            for (; it != relative.end(); ++it)
                resolved /= *it;
            return resolved;
        }
    }
    return resolved;
}
