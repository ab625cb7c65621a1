#pragma once
// The order in which the tool comes up and goes down. Unit initialization (date format,
// the units' own hooks such as registering the export filters, the single-instance
// guard) runs before the application object exists; then the two data modules and the
// main window are created, the message loop runs, and everything is destroyed in the
// reverse order.
#include "ToolsBase.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TOnlyOne;

// A unit's initialization and finalization; either may be empty.
struct TUnitHooks {
    std::function<void()> Initialize;
    std::function<void()> Finalize;
};

struct TStartupPlan {
    std::vector<TUnitHooks> Units;
    std::function<TModulePtr()> CreateToolsModule; // mmToolsModule
    std::function<TModulePtr()> CreateBaseModule;  // dmToolsBase
    // The main window; the shell owns it, and closing it ends the message loop.
    std::function<QWidget*()> CreateMainWindow;
};

// The plan with the tool's own two data modules; the caller adds units and the window.
TStartupPlan DefaultStartupPlan();

class TApplicationShell {
public:
    explicit TApplicationShell(TStartupPlan plan);
    ~TApplicationShell();
    TApplicationShell(const TApplicationShell&) = delete;
    TApplicationShell& operator=(const TApplicationShell&) = delete;

    // Before the application object exists. False when another copy holds the guard:
    // that copy has been told to come back, and this run ends here with exit code 0.
    bool InitializeUnits(const std::string& executablePath);
    // With the application object: the modules, the main window, the message loop (run
    // by messageLoop), then shutdown. Returns the run's exit code.
    int Run(const std::function<int()>& messageLoop);
    // Releases the guard and finalizes the units in reverse order; runs once.
    void FinalizeUnits();

private:
    TStartupPlan FPlan;
    size_t FInitializedUnits = 0;
    std::unique_ptr<TOnlyOne> FGuard;
    bool FGuardUnavailable = false;
    TModulePtr FToolsModule;
    TModulePtr FBaseModule;
    QPointer<QWidget> FMainWindow;
};

// The whole run of the windowed tool.
int RunApplication(int& argc, char** argv, TStartupPlan plan);
