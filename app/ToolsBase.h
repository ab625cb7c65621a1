#pragma once
// The base data module. On creation it finds the data and configuration directories
// through the database alias, gives the run a private directory for the engine's
// temporary files and keeps three engine settings at their fixed values; on destruction
// it removes the private directory again. It also carries the backup lock-out monitor:
// while a data backup runs on another computer, the tool warns its user and ends a
// minute later.
//
// Modules are created and destroyed through CreateDataModule and TModulePtr so that the
// creation and destruction handlers of the most derived class run, and an error in one
// of them is shown in the error box instead of ending the run.
#include "CheckPathsForm.h"
#include "platform/DateTime.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The module's waits; tests shorten them.
struct TToolsBaseTimings {
    std::chrono::milliseconds CheckInterval{30000}; // getOutTimer
    std::chrono::milliseconds ExitInterval{60000};  // ExitTimer
    // The wait before the second attempt to remove the private directory.
    std::chrono::milliseconds RemovalRetryDelay{1000};
    std::function<void(std::chrono::milliseconds)> Wait; // empty: the thread sleeps
    TRecoveryPolls RecoveryPolls;                        // the recovery dialog's waits
};

// The lock-out monitor's states.
enum class TMonitorState {
    Watching, // looking for the marker file every CheckInterval
    Checking, // a marker was found and is being read
    Leaving,  // another computer backs up: the run ends ExitInterval after the check
    Stopped   // the marker could not be read; the monitor stays off for the run
};

class TdmToolsBase {
public:
    explicit TdmToolsBase(TToolsBaseTimings timings = {});
    virtual ~TdmToolsBase() = default;
    TdmToolsBase(const TdmToolsBase&) = delete;
    TdmToolsBase& operator=(const TdmToolsBase&) = delete;

    // Run the module's creation handler, resp. its destruction handler; an error raised
    // there skips the rest of that handler and is shown in the application's error box.
    void AfterConstruction();
    void BeforeDestruction();

    QTimer getOutTimer;
    QTimer ExitTimer;
    // The parent of the data directory, ending in a path delimiter, where the backup
    // marker lies; empty until the alias's PATH has been read.
    std::string DataRootDir;

    void getOutTimerTimer();
    void ExitTimerTimer();
    TMonitorState MonitorState() const { return FMonitor; }
    // The backup marker: DataRootDir + "getout.txt", found whatever its letter case.
    std::string MarkerFile() const;

    void SetupSession();
    void VerifyEngineSettings();
    void ShowPathRecovery();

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

protected:
    // A derived module replaces the base's handlers with its own.
    virtual void OnCreate() { dmToolsBaseCreate(); }
    virtual void OnDestroy() { dmToolsBaseDestroy(); }

    void dmToolsBaseCreate();
    void dmToolsBaseDestroy();

    // For a derived module whose timers keep no handlers.
    void DropTimerHandlers();

private:
    TToolsBaseTimings FTimings;
    TMonitorState FMonitor = TMonitorState::Watching;
};

struct TModuleDeleter {
    void operator()(TdmToolsBase* module) const;
};
using TModulePtr = std::unique_ptr<TdmToolsBase, TModuleDeleter>;

template <class TModule, class... TArgs>
std::unique_ptr<TModule, TModuleDeleter> CreateDataModule(TArgs&&... args) {
    std::unique_ptr<TModule, TModuleDeleter> module(new TModule(std::forward<TArgs>(args)...));
    module->AfterConstruction();
    return module;
}
