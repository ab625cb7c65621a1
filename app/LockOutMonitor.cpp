#include "LockOutMonitor.h"

#include "platform/ComputerFacts.h"
#include "platform/PathLookup.h"
#include "platform/UserInterface.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char BackupWarning[] =
    "Someone is attempting to do a Data Backup. You have 60 seconds to exit Tarvello.";

// A marker that exists but cannot be read.
struct EInOutError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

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

TLockOutMonitor::TLockOutMonitor(const std::string& dataRootDir, TLockOutTimings timings)
    : FDataRootDir(dataRootDir) {
    getOutTimer.setInterval(timings.CheckInterval);
    ExitTimer.setInterval(timings.ExitInterval);
    QObject::connect(&getOutTimer, &QTimer::timeout, &getOutTimer,
                     [this] { RunHandler([this] { getOutTimerTimer(); }); });
    QObject::connect(&ExitTimer, &QTimer::timeout, &ExitTimer,
                     [this] { RunHandler([this] { ExitTimerTimer(); }); });
    getOutTimer.start();
}

void TLockOutMonitor::ResumeWatching() {
    if (FMonitor == TMonitorState::Watching && !getOutTimer.isActive())
        getOutTimer.start();
}

void TLockOutMonitor::DropTimerHandlers() {
    // A timer without a handler has nothing to do, so it need not run either.
    getOutTimer.disconnect();
    ExitTimer.disconnect();
    getOutTimer.stop();
    ExitTimer.stop();
}

void TLockOutMonitor::getOutTimerTimer() {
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

void TLockOutMonitor::ExitTimerTimer() {
    ExitTimer.stop();
    UI().RequestTermination();
}

std::string TLockOutMonitor::MarkerFile() const {
    // With no data directory known yet the marker is looked for in the current directory.
    return FindPathNoCase(FDataRootDir + "getout.txt").string();
}
