/*
 * Works out the user's configuration directory and the program's settings file under it.
 */
#include "UserConfig.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path UserConfigHome() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured && fs::path(configured).is_absolute())
        return configured;
    const char* home = std::getenv("HOME");
    // An unset HOME and an empty one both fall back to the password database. If that also fails,
    // the result is the relative path .config.
    std::string homeDir = home ? home : "";
    if (homeDir.empty())
        if (const passwd* user = getpwuid(getuid()))
            homeDir = user->pw_dir;
    return fs::path(homeDir) / ".config";
}

QString UserSettingsFile() {
    return QString::fromStdString((UserConfigHome() / "vitalstep" / "vitalstep.conf").string());
}
