#pragma once
// The user's own directory for run-time files (locks, sockets, temporary directories).
#include <filesystem>
#include <stdexcept>

struct ERuntimeDirectory : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// $XDG_RUNTIME_DIR when it names a directory private to this user; otherwise
// vitalstep-<uid> under the system temporary directory, created 0700. A shared,
// predictable path in a world-writable directory would let another local user plant
// links, so an existing one is used only when it is a real directory owned by this user
// and closed to everyone else; otherwise ERuntimeDirectory is raised.
std::filesystem::path UserRuntimeDirectory();
