/*
 * Handlers that create and free the configuration store in place of the base module's handlers.
 */
#include "ToolsModule.h"

#include "config/TlsIniFile.h"

void TmmToolsModule::mmToolsModuleCreate() {
    CreateIniFile();
}

void TmmToolsModule::mmToolsModuleDestroy() {
    FreeIniFile();
}
