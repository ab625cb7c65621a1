/*
 * Prepares and tears down the database engine session a club run needs. FindDataPaths derives the
 * data root and configuration folder from the alias's PATH. SetupSession opens the session in a
 * new private directory and forces three engine settings. CloseSession closes the session and
 * removes that directory. Settings are read back after writing, and failures are reported as
 * messages rather than raised.
 */
#include "ClubSession.h"

#include "AliasParams.h"
#include "config/TextHelpers.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "platform/MountPoint.h"
#include "platform/RuntimeDirectory.h"
#include "platform/TextNoCase.h"
#include "platform/UserInterface.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Alias = "diDeravIvoz";
const char* const LocalShareSetting = "\\SYSTEM\\INIT\\;LOCAL SHARE";
const char* const SharedMemSizeSetting = "\\SYSTEM\\INIT\\;SHAREDMEMSIZE";
const char* const NetDirSetting = "\\DRIVERS\\DESKTOP\\INIT\\;NET DIR";

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

} // namespace

TClubSession::TClubSession(TClubSessionTimings timings) : FTimings(std::move(timings)) {}

std::string TClubSession::FindDataPaths() {
    // Cleared first, so that an error raised by AliasPathParam leaves no earlier root in place.
    DataRootDir.clear();
    const std::string path = AliasPathParam(Alias);
    DataRootDir = DataRootDirOf(path);
    return ConfigDirOf(path);
}

void TClubSession::SetupSession() {
    Session().Close();
    const std::string root = PrivateDirRoot();
    // The runtime directory is emptied at log-out, so both levels of the root are made
    // as needed; a failure shows up as a private directory that does not exist, which
    // the engine copes with.
    mkdir(fs::path(root).parent_path().parent_path().c_str(), 0700); // .../tarvello
    mkdir(root.c_str(), 0700);
    // A name taken from the current time keeps runs started at different moments apart.
    Session().SetPrivateDir(root + PrivateDirName(Clock::Now()));
    if (!IsDirectory(Session().PrivateDir()))
        mkdir(Session().PrivateDir().c_str(), 0700);
    Session().Open();

    std::string localShare;
    ReadEngineSetting(LocalShareSetting, localShare);
    // Written only when not already true in any letter case, so a matching setting is left
    // untouched.
    if (!SameTextNoCase(localShare, "True"))
        WriteEngineSetting(LocalShareSetting, "TRUE");

    std::string sharedMemSize;
    ReadEngineSetting(SharedMemSizeSetting, sharedMemSize);
    if (sharedMemSize != "8192")
        WriteEngineSetting(SharedMemSizeSetting, "8192");

    std::string netDir;
    ReadEngineSetting(NetDirSetting, netDir);
    // An unusable NET DIR is replaced by the mount point of the alias's configured path. The value
    // is then read back to check what the engine stored.
    if (!IsUsableDir(netDir)) {
        netDir = WithTrailingBackslash(MountPointOf(AliasPathFromConfig(Alias)).string());
        WriteEngineSetting(NetDirSetting, netDir);
        ReadEngineSetting(NetDirSetting, netDir);
        if (!IsUsableDir(netDir))
            ShowPlainMessage("Netdir directory is invalid " + netDir);
    }
    VerifyEngineSettings();
}

void TClubSession::VerifyEngineSettings() {
    std::string localShare, sharedMemSize, netDir;
    ReadEngineSetting(LocalShareSetting, localShare);
    ReadEngineSetting(SharedMemSizeSetting, sharedMemSize);
    ReadEngineSetting(NetDirSetting, netDir);
    // Checked after all writes, so one message covers any setting the engine did not keep.
    if (!IsUsableDir(netDir) || !SameTextNoCase(localShare, "True") || sharedMemSize != "8192")
        ShowPlainMessage("Error setting database engine parameters");
}

void TClubSession::CloseSession() {
    Session().Close();
    // A run whose session set-up never ran has no private directory, and one that is
    // gone already needs no removing: neither is worth a message.
    const std::string directory = Session().PrivateDir();
    if (directory.empty())
        return;
    // A directory that is already gone counts as removed.
    const auto removed = [&directory] { return rmdir(directory.c_str()) == 0 || errno == ENOENT; };
    if (removed())
        return;
    // One retry after RemovalRetryDelay; FTimings.Wait, when set, replaces the real sleep.
    if (FTimings.Wait)
        FTimings.Wait(FTimings.RemovalRetryDelay);
    else
        std::this_thread::sleep_for(FTimings.RemovalRetryDelay);
    if (!removed())
        ShowPlainMessage("Unable to delete Temp Files.");
}

bool TClubSession::ReadEngineSetting(const std::string& address, std::string& value) {
    return Session().Config().ReadValue(address, value);
}

void TClubSession::WriteEngineSetting(const std::string& address, const std::string& value) {
    Session().Config().WriteValue(address, value);
}

bool TClubSession::IsUsableDir(const std::string& text) {
    const std::string trimmed = TrimSpaces(text);
    return !trimmed.empty() && IsDirectory(trimmed);
}

std::string TClubSession::AliasPathFromConfig(const std::string& alias) {
    std::string path;
    Session().Config().ReadValue("\\DATABASES\\" + alias + "\\DB INFO\\;PATH", path);
    return path;
}

std::string TClubSession::DataRootDirOf(const std::string& aliasPath) {
    // A blank PATH yields an empty root.
    if (TrimSpaces(aliasPath).empty())
        return {};
    std::string directory = WithTrailingBackslash(aliasPath);
    // The root has no parent: the marker is then looked for in the root itself.
    if (directory == "/")
        return directory;
    // Drops the trailing slash, then the last folder name: /srv/club/data/ gives /srv/club/.
    directory.pop_back();
    while (!directory.empty() && directory.back() != '/')
        directory.pop_back();
    return directory;
}

std::string TClubSession::ConfigDirOf(const std::string& aliasPath) {
    const size_t delimiter = aliasPath.rfind('/');
    // Everything up to the last slash, plus config: /srv/club/data gives the folder
    // /srv/club/config, and a path without a slash gives config.
    const std::string directory =
        delimiter == std::string::npos ? std::string{} : aliasPath.substr(0, delimiter + 1);
    return WithTrailingBackslash(directory + "config");
}

std::string TClubSession::PrivateDirName(TDateTime now) {
    const TTimeParts time = DecodeTime(now);
    // Fields are joined without padding: 9:05:07.042 gives the digits 95742 after the prefix.
    return "diDeravivoz" + std::to_string(time.Hour) + std::to_string(time.Minute) +
           std::to_string(time.Second) + std::to_string(time.Millisecond);
}

std::string TClubSession::PrivateDirRoot() {
    return (UserRuntimeDirectory() / "tarvello" / "temp").string() + "/";
}
