#pragma once
// The database session of a run against the club's data, as the desktop program and
// vitalstep-report both set it up: the data and configuration directories found through
// the alias, a private directory for the engine's temporary files (removed again at the
// end), and three engine settings kept at their fixed values. Nothing here draws: the
// messages go through the user interface in use, a box or standard error.
#include "platform/DateTime.h"

#include <chrono>
#include <functional>
#include <string>

// The waits of the session's end; tests shorten them.
struct TClubSessionTimings {
    // The wait before the second attempt to remove the private directory.
    std::chrono::milliseconds RemovalRetryDelay{1000};
    std::function<void(std::chrono::milliseconds)> Wait; // empty: the thread sleeps
};

class TClubSession {
public:
    explicit TClubSession(TClubSessionTimings timings = {});

    // The parent of the data directory, ending in a path delimiter, where the backup
    // marker lies; empty until the alias's PATH has been read.
    std::string DataRootDir;

    // Reads the alias's PATH (the engine's error for an unknown alias), sets DataRootDir
    // and returns the configuration directory beside the data directory.
    std::string FindDataPaths();
    // Opens the session with a private directory of the run's own and fixes the engine
    // settings, saying so when they cannot be fixed.
    void SetupSession();
    void VerifyEngineSettings();
    // Closes the session and removes its private directory, once more after a wait when
    // something still held it; says so when it stays.
    void CloseSession();

    // address is a node path, ";" and the value's name. Reading an absent value returns
    // false and leaves value as it was; writing one does nothing.
    static bool ReadEngineSetting(const std::string& address, std::string& value);
    static void WriteEngineSetting(const std::string& address, const std::string& value);
    // True for a text that, trimmed of blanks, names an existing directory.
    static bool IsUsableDir(const std::string& text);
    // The alias's PATH in the engine configuration, or empty.
    static std::string AliasPathFromConfig(const std::string& alias);

    // DataRootDir for an alias PATH: "/club/Data" and "/club/Data/" both give "/club/".
    static std::string DataRootDirOf(const std::string& aliasPath);
    // The configuration directory beside the data directory, ending in a delimiter:
    // "/club/Data" gives "/club/config/", "/club/Data/" gives "/club/Data/config/".
    static std::string ConfigDirOf(const std::string& aliasPath);
    // The private directory's name for a time of day: "diDeravivoz" and the hour,
    // minute, second and millisecond without padding (9:05:07.042 gives diDeravivoz95742).
    static std::string PrivateDirName(TDateTime now);
    // Where the private directories are made: tarvello/temp/ in the user's runtime
    // directory.
    static std::string PrivateDirRoot();

private:
    TClubSessionTimings FTimings;
};
