#include "ToolsBase.h"

#include "AliasParams.h"
#include "config/TextHelpers.h"
#include "config/TlsIniFile.h"
#include "database/Session.h"
#include "platform/Clock.h"
#include "platform/ComputerFacts.h"
#include "platform/MountPoint.h"
#include "platform/PathLookup.h"
#include "platform/RuntimeDirectory.h"
#include "platform/TextNoCase.h"
#include "platform/UserInterface.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const Alias = "diDeravIvoz";
const char* const LocalShareSetting = "\\SYSTEM\\INIT\\;LOCAL SHARE";
const char* const SharedMemSizeSetting = "\\SYSTEM\\INIT\\;SHAREDMEMSIZE";
const char* const NetDirSetting = "\\DRIVERS\\DESKTOP\\INIT\\;NET DIR";

const char BackupWarning[] =
    "Someone is attempting to do a Data Backup. You have 60 seconds to exit Tarvello.";

// A marker that exists but cannot be read.
struct EInOutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Computer names compare with the letters a to z in upper case and nothing else changed.
std::string UpperCaseAZ(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Longer than any computer name, so a first line cut here still differs from one.
constexpr size_t FirstLineLimit = 4096;

// The marker's first line, without its line break. Opened without blocking and read
// only when it is a regular file: a pipe or a device under the marker's name must not
// hold the tool up.
std::string ReadFirstLine(const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw EInOutError("Cannot open the backup marker \"" + file +
                          "\": " + std::strerror(errno));
    std::string line;
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int error = regular ? 0 : EINVAL;
    char buffer[512];
    while (regular && line.size() < FirstLineLimit && line.find('\n') == std::string::npos) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            error = errno;
        if (got <= 0)
            break;
        line.append(buffer, static_cast<size_t>(got));
    }
    close(fd);
    if (error != 0)
        throw EInOutError("Cannot read the backup marker \"" + file +
                          "\": " + (regular ? std::strerror(error) : "it is not a file"));
    line = line.substr(0, line.find('\n'));
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool IsFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    return fs::exists(status) && !fs::is_directory(status);
}

} // namespace

TdmToolsBase::TdmToolsBase(TToolsBaseTimings timings) : FTimings(std::move(timings)) {
    // The monitor watches from the moment the module exists, whatever its creation
    // handler then manages to do.
    getOutTimer.setInterval(FTimings.CheckInterval);
    ExitTimer.setInterval(FTimings.ExitInterval);
    QObject::connect(&getOutTimer, &QTimer::timeout, &getOutTimer,
                     [this] { RunHandler([this] { getOutTimerTimer(); }); });
    QObject::connect(&ExitTimer, &QTimer::timeout, &ExitTimer,
                     [this] { RunHandler([this] { ExitTimerTimer(); }); });
    getOutTimer.start();
}

void TdmToolsBase::AfterConstruction() {
    RunHandler([this] { OnCreate(); });
}

void TdmToolsBase::BeforeDestruction() {
    RunHandler([this] { OnDestroy(); });
}

void TdmToolsBase::DropTimerHandlers() {
    // A timer without a handler has nothing to do, so it need not run either.
    getOutTimer.disconnect();
    ExitTimer.disconnect();
    getOutTimer.stop();
    ExitTimer.stop();
}

void TdmToolsBase::dmToolsBaseCreate() {
    DataRootDir.clear();
    const std::string path = AliasPathParam(Alias);
    DataRootDir = DataRootDirOf(path);
    const std::string configDir = ConfigDirOf(path);
    const auto configDirExists = [&configDir] {
        return IsDirectory(FindPathNoCase(configDir).string());
    };
    if (!configDirExists()) {
        ShowPathRecovery();
        if (!configDirExists())
            throw EInvalidPath("Path to configuration files \"" + configDir + "\" does not exist.");
    }
    SetupSession();
    // Once the monitor has seen a backup, or could not read its marker, it stays as it is.
    if (FMonitor == TMonitorState::Watching && !getOutTimer.isActive())
        getOutTimer.start();
}

void TdmToolsBase::ShowPathRecovery() {
    TChkPathsFrm form(FTimings.RecoveryPolls);
    form.ShowModal();
    QCoreApplication::processEvents();
}

void TdmToolsBase::SetupSession() {
    Session().Close();
    const std::string root = PrivateDirRoot();
    // The runtime directory is emptied at log-out, so both levels of the root are made
    // as needed; a failure shows up as a private directory that does not exist, which
    // the engine copes with.
    mkdir(fs::path(root).parent_path().parent_path().c_str(), 0700); // .../tarvello
    mkdir(root.c_str(), 0700);
    Session().SetPrivateDir(root + PrivateDirName(Clock::Now()));
    if (!IsDirectory(Session().PrivateDir()))
        mkdir(Session().PrivateDir().c_str(), 0700);
    Session().Open();

    std::string localShare;
    ReadEngineSetting(LocalShareSetting, localShare);
    if (!SameTextNoCase(localShare, "True"))
        WriteEngineSetting(LocalShareSetting, "TRUE");

    std::string sharedMemSize;
    ReadEngineSetting(SharedMemSizeSetting, sharedMemSize);
    if (sharedMemSize != "8192")
        WriteEngineSetting(SharedMemSizeSetting, "8192");

    std::string netDir;
    ReadEngineSetting(NetDirSetting, netDir);
    if (!IsUsableDir(netDir)) {
        netDir = WithTrailingBackslash(MountPointOf(AliasPathFromConfig(Alias)).string());
        WriteEngineSetting(NetDirSetting, netDir);
        ReadEngineSetting(NetDirSetting, netDir);
        if (!IsUsableDir(netDir))
            ShowPlainMessage("Netdir directory is invalid " + netDir);
    }
    VerifyEngineSettings();
}

void TdmToolsBase::VerifyEngineSettings() {
    std::string localShare, sharedMemSize, netDir;
    ReadEngineSetting(LocalShareSetting, localShare);
    ReadEngineSetting(SharedMemSizeSetting, sharedMemSize);
    ReadEngineSetting(NetDirSetting, netDir);
    if (!IsUsableDir(netDir) || !SameTextNoCase(localShare, "True") || sharedMemSize != "8192")
        ShowPlainMessage("Error setting database engine parameters");
}

void TdmToolsBase::dmToolsBaseDestroy() {
    Session().Close();
    // A run whose session set-up never ran has no private directory, and one that is
    // gone already needs no removing: neither is worth a message.
    const std::string directory = Session().PrivateDir();
    if (directory.empty())
        return;
    const auto removed = [&directory] { return rmdir(directory.c_str()) == 0 || errno == ENOENT; };
    if (removed())
        return;
    if (FTimings.Wait)
        FTimings.Wait(FTimings.RemovalRetryDelay);
    else
        std::this_thread::sleep_for(FTimings.RemovalRetryDelay);
    if (!removed())
        ShowPlainMessage("Unable to delete Temp Files.");
}

void TdmToolsBase::getOutTimerTimer() {
    const std::string marker = MarkerFile();
    if (!IsFile(marker))
        return;
    getOutTimer.stop();
    FMonitor = TMonitorState::Checking;
    const std::string computerName = ComputerFacts().ComputerName();
    std::string firstLine;
    try {
        firstLine = ReadFirstLine(marker);
    } catch (const EInOutError&) {
        FMonitor = TMonitorState::Stopped;
        throw;
    }
    if (UpperCaseAZ(firstLine) != UpperCaseAZ(computerName)) {
        // The exit is set off before the warning, whose box waits for the user: the run
        // ends on time whether or not anybody answers it.
        FMonitor = TMonitorState::Leaving;
        ExitTimer.start();
        ShowPlainMessage(BackupWarning);
        return;
    }
    // The backup is made from this very computer.
    FMonitor = TMonitorState::Watching;
    getOutTimer.start();
}

void TdmToolsBase::ExitTimerTimer() {
    ExitTimer.stop();
    UI().RequestTermination();
}

std::string TdmToolsBase::MarkerFile() const {
    // With no data directory known yet the marker is looked for in the current directory.
    return FindPathNoCase(DataRootDir + "getout.txt").string();
}

bool TdmToolsBase::ReadEngineSetting(const std::string& address, std::string& value) {
    return Session().Config().ReadValue(address, value);
}

void TdmToolsBase::WriteEngineSetting(const std::string& address, const std::string& value) {
    Session().Config().WriteValue(address, value);
}

bool TdmToolsBase::IsUsableDir(const std::string& text) {
    const std::string trimmed = TrimSpaces(text);
    return !trimmed.empty() && IsDirectory(trimmed);
}

std::string TdmToolsBase::AliasPathFromConfig(const std::string& alias) {
    std::string path;
    Session().Config().ReadValue("\\DATABASES\\" + alias + "\\DB INFO\\;PATH", path);
    return path;
}

std::string TdmToolsBase::DataRootDirOf(const std::string& aliasPath) {
    if (TrimSpaces(aliasPath).empty())
        return {};
    std::string directory = WithTrailingBackslash(aliasPath);
    // The root has no parent: the marker is then looked for in the root itself.
    if (directory == "/")
        return directory;
    directory.pop_back();
    while (!directory.empty() && directory.back() != '/')
        directory.pop_back();
    return directory;
}

std::string TdmToolsBase::ConfigDirOf(const std::string& aliasPath) {
    const size_t delimiter = aliasPath.rfind('/');
    const std::string directory =
        delimiter == std::string::npos ? std::string{} : aliasPath.substr(0, delimiter + 1);
    return WithTrailingBackslash(directory + "config");
}

std::string TdmToolsBase::PrivateDirName(TDateTime now) {
    const TTimeParts time = DecodeTime(now);
    return "diDeravivoz" + std::to_string(time.Hour) + std::to_string(time.Minute) +
           std::to_string(time.Second) + std::to_string(time.Millisecond);
}

std::string TdmToolsBase::PrivateDirRoot() {
    return (UserRuntimeDirectory() / "tarvello" / "temp").string() + "/";
}

void TModuleDeleter::operator()(TdmToolsBase* module) const {
    module->BeforeDestruction();
    delete module;
}
