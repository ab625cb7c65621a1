#include "ToolsBase.h"

#include "platform/UserInterface.h"

void TdmToolsBase::AfterConstruction() {
    RunHandler([this] { OnCreate(); });
}

void TdmToolsBase::BeforeDestruction() {
    RunHandler([this] { OnDestroy(); });
}

void TdmToolsBase::dmToolsBaseCreate() {
    // The database session and the backup lock-out monitor start here once they exist.
}

void TdmToolsBase::dmToolsBaseDestroy() {
    // The session closes and its private directory goes here once they exist.
}

void TModuleDeleter::operator()(TdmToolsBase* module) const {
    module->BeforeDestruction();
    delete module;
}
