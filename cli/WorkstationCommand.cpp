/*
 * Registers this computer in DAD.INI under a key made from its machine identifier and reports the
 * outcome. When the computer already has a name, that name is printed and the file is left
 * unchanged.
 */
#include "WorkstationCommand.h"

#include "config/TlsIniFile.h"
#include "config/WorkstationRegistration.h"
#include "platform/MachineIdentifier.h"

void RegisterThisWorkstation(const std::string& name, std::ostream& out) {
    const std::string systemFile = FindConfigDir() + "DAD.INI";
    const std::string key = MachineKey(MachineIdentifier());
    const TWorkstationRegistration done = RegisterWorkstationName(systemFile, key, name);
    if (done.AlreadyRegistered)
        out << "This computer (" << key << ") is already registered as " << done.Name
            << "; nothing was changed.\n";
    else
        out << "This computer (" << key << ") is now registered as " << done.Name << " in "
            << systemFile << ".\n";
}
