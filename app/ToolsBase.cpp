#include "ToolsBase.h"

#include "config/TlsIniFile.h"
#include "platform/PathLookup.h"
#include "platform/UserInterface.h"

#include <QCoreApplication>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

} // namespace

TdmToolsBase::TdmToolsBase(TToolsBaseTimings timings)
    // The monitor watches from the moment the module exists, whatever its creation
    // handler then manages to do.
    : TClubSession(timings), TLockOutMonitor(DataRootDir, timings),
      FRecoveryPolls(timings.RecoveryPolls) {}

void TdmToolsBase::AfterConstruction() {
    RunHandler([this] { OnCreate(); });
}

void TdmToolsBase::BeforeDestruction() {
    RunHandler([this] { OnDestroy(); });
}

void TdmToolsBase::dmToolsBaseCreate() {
    const std::string configDir = FindDataPaths();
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
    ResumeWatching();
}

void TdmToolsBase::ShowPathRecovery() {
    TChkPathsFrm form(FRecoveryPolls);
    form.ShowModal();
    QCoreApplication::processEvents();
}

void TdmToolsBase::dmToolsBaseDestroy() {
    CloseSession();
}

void TModuleDeleter::operator()(TdmToolsBase* module) const {
    module->BeforeDestruction();
    delete module;
}
