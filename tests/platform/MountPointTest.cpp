/*
 * Tests how a path is matched to its mount point. MountPointOf takes the longest mount that holds
 * the path by whole components, after the path is normalised, and falls back to "/". MountPointsIn
 * reads the mount points out of an fstab-style table.
 */
#include "platform/MountPoint.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(MountPoint, TheLongestMountPointHoldingThePathIsItsDrive) {
    // "/proc/" is written with a trailing slash, yet "/proc/self" must still give "/proc".
    // "/mnt/club data" shows that a mount point may contain a space.
    const std::vector<fs::path> mounts = {"/", "/mnt", "/mnt/club", "/mnt/club data", "/proc/"};
    const std::pair<const char*, const char*> cases[] = {
        {"/mnt/club/Data/user.db", "/mnt/club"},
        {"/mnt/club", "/mnt/club"},
        {"/mnt/club/", "/mnt/club"},
        {"/mnt/clubhouse/Data", "/mnt"}, // whole components only
        {"/mnt/club data/Data", "/mnt/club data"},
        {"/mnt/other/../club/Data", "/mnt/club"},
        {"/proc/self", "/proc"},
        {"/srv/club/Data", "/"},
    };
    for (const auto& [path, drive] : cases)
        EXPECT_EQ(MountPointOf(path, mounts), fs::path(drive)) << path;
    // Even with no mounts listed at all, a path still lies on "/".
    EXPECT_EQ(MountPointOf("/srv/club", {}), fs::path("/"));
}

TEST(MountPoint, TablesGiveTheirMountPointsWithEscapesDecoded) {
    const std::string fstab = "# <file system> <mount point> <type> <options>\n"
                              "UUID=1234 / ext4 errors=remount-ro 0 1\n"
                              "\n"
                              "//frontdesk/c /mnt/club\\040data cifs user,noauto 0 0\n"
                              "   //nas/c\t/mnt/nas\tcifs\tuser 0 0\n"
                              "/swapfile none swap sw 0 0\n";
    // Comment lines, blank lines and the swap entry whose mount point is "none" give nothing.
    // "\040" decodes to a space, and leading blanks and tabs also separate fields.
    const std::vector<fs::path> expected = {"/", "/mnt/club data", "/mnt/nas"};
    EXPECT_EQ(MountPointsIn(fstab), expected);
}

TEST(MountPoint, ASystemPathLiesOnAMountedFileSystem) {
    // /proc is always mounted on Linux; a path below it that does not exist still is.
    EXPECT_EQ(MountPointOf("/proc/self/status"), fs::path("/proc"));
    EXPECT_EQ(MountPointOf("/proc/no/such/file"), fs::path("/proc"));
}
