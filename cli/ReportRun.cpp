/*
 * Sets up and takes down what a report run holds: the configuration store through CreateIniFile
 * and FreeIniFile, and the club session through RunHandler. Before both, a check that DAD.INI in
 * the configuration directory names this computer's workstation.
 */
#include "ReportRun.h"

#include "config/TlsIniFile.h"
#include "config/WorkstationRegistration.h"
#include "platform/MachineIdentifier.h"
#include "platform/UserInterface.h"

#include <stdexcept>
#include <string>

TConfigurationStore::TConfigurationStore() {
    CreateIniFile();
}

TConfigurationStore::~TConfigurationStore() {
    FreeIniFile();
}

TRunSession::TRunSession() {
    RunHandler([this] { FSession.SetupSession(); });
}

TRunSession::~TRunSession() {
    RunHandler([this] { FSession.CloseSession(); });
}

TReportRun::TRegisteredWorkstation::TRegisteredWorkstation() {
    const std::string systemFile = FindConfigDir() + "DAD.INI";
    if (RegisteredWorkstationName(systemFile, MachineKey(MachineIdentifier())).empty())
        throw std::runtime_error("This computer has no registered workstation name in " +
                                 systemFile + "; register one with: clubdb workstation NAME");
}
