#pragma once
// The backup lock-out monitor. While a data backup of the suite runs on another
// computer, a marker file in the shared data area names that computer; the monitor looks
// for it every CheckInterval, warns the user when it names another computer and ends the
// run ExitInterval later, whether or not the warning has been answered.
#include <QTimer>

#include <chrono>
#include <string>

// The monitor's waits; tests shorten them.
struct TLockOutTimings {
    std::chrono::milliseconds CheckInterval{30000}; // getOutTimer
    std::chrono::milliseconds ExitInterval{60000};  // ExitTimer
};

// The lock-out monitor's states.
enum class TMonitorState {
    Watching, // looking for the marker file every CheckInterval
    Checking, // a marker was found and is being read
    Leaving,  // another computer backs up: the run ends ExitInterval after the check
    Stopped   // the marker could not be read; the monitor stays off for the run
};

class TLockOutMonitor {
public:
    // Watches from the moment it exists. dataRootDir, the folder of the marker, is read
    // at each check, so it may be found after the monitor has started.
    TLockOutMonitor(const std::string& dataRootDir, TLockOutTimings timings);
    TLockOutMonitor(const TLockOutMonitor&) = delete;
    TLockOutMonitor& operator=(const TLockOutMonitor&) = delete;

    QTimer getOutTimer;
    QTimer ExitTimer;

    void getOutTimerTimer();
    void ExitTimerTimer();
    TMonitorState MonitorState() const { return FMonitor; }
    // The backup marker: the data root + "getout.txt", found whatever its letter case.
    std::string MarkerFile() const;

protected:
    // Starts the checks again unless a backup has been seen or the marker could not be
    // read: then the monitor stays as it is for the run.
    void ResumeWatching();
    // For a module whose timers keep no handlers.
    void DropTimerHandlers();

private:
    const std::string& FDataRootDir;
    TMonitorState FMonitor = TMonitorState::Watching;
};
