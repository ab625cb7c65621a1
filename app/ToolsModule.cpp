#include "ToolsModule.h"

void TmmToolsModule::mmToolsModuleCreate() {
    // The configuration store is created here once it exists.
}

void TmmToolsModule::mmToolsModuleDestroy() {
    // The configuration store is freed here once it exists.
}
