#pragma once
// A path's "drive": the mount point that holds it. The mount point of a network share
// that has gone away is found as well, from the file system table, so that the tool can
// ask for it to be mounted again.
#include <filesystem>
#include <string>
#include <vector>

// The mount point holding path, from the mounted file systems and /etc/fstab; "/" when
// no other holds it. Symbolic links along the existing part of the path are followed.
std::filesystem::path MountPointOf(const std::filesystem::path& path);

// The longest of the mount points that holds the absolute path, comparing whole path
// components; "/" when none does.
std::filesystem::path MountPointOf(const std::filesystem::path& path,
                                   const std::vector<std::filesystem::path>& mountPoints);

// The mount points (second field) of a table in the format of /etc/fstab and
// /proc/self/mounts, octal escapes such as "\040" decoded; comments are skipped.
std::vector<std::filesystem::path> MountPointsIn(const std::string& table);
