#pragma once
// The tool's own data module: it owns the configuration store for the whole run. It
// derives from the base module but replaces both of its handlers, so the session set-up
// and the lock-out monitor run once, in the base module instance only.
#include "ToolsBase.h"

class TmmToolsModule : public TdmToolsBase {
public:
    TmmToolsModule() { DropTimerHandlers(); }

protected:
    void OnCreate() override { mmToolsModuleCreate(); }
    void OnDestroy() override { mmToolsModuleDestroy(); }

    void mmToolsModuleCreate();
    void mmToolsModuleDestroy();
};
