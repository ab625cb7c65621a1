#include "ApplicationShell.h"

#include "OnlyOne.h"
#include "QtUserInterface.h"
#include "ToolsModule.h"
#include "platform/RegionalSettings.h"
#include "platform/RuntimeDirectory.h"
#include "platform/UserInterface.h"

#include <QApplication>

TStartupPlan DefaultStartupPlan() {
    TStartupPlan plan;
    plan.CreateToolsModule = [] { return TModulePtr(CreateDataModule<TmmToolsModule>()); };
    plan.CreateBaseModule = [] { return TModulePtr(CreateDataModule<TdmToolsBase>()); };
    return plan;
}

TApplicationShell::TApplicationShell(TStartupPlan plan) : FPlan(std::move(plan)) {}

TApplicationShell::~TApplicationShell() {
    FinalizeUnits();
}

bool TApplicationShell::InitializeUnits(const std::string& executablePath) {
    // All date texts of the run are month/day/year with the regional separator.
    LoadRegionalSettings();
    for (; FInitializedUnits < FPlan.Units.size(); ++FInitializedUnits)
        if (FPlan.Units[FInitializedUnits].Initialize)
            FPlan.Units[FInitializedUnits].Initialize();

    TOnlyOne::TOutcome outcome = TOnlyOne::TOutcome::Unavailable;
    try {
        // An empty argv[0] is possible; the executable file itself still has a name.
        const std::string path = executablePath.empty()
                                     ? std::filesystem::read_symlink("/proc/self/exe").string()
                                     : executablePath;
        FGuard = std::make_unique<TOnlyOne>(GuardNameOf(path), UserRuntimeDirectory());
        outcome = FGuard->Take();
    } catch (const std::exception&) {
        // No private place for the guard, or no name: a guard that cannot be taken.
    }
    FGuardUnavailable = outcome == TOnlyOne::TOutcome::Unavailable;
    return outcome != TOnlyOne::TOutcome::AlreadyRunning;
}

int TApplicationShell::Run(const std::function<int()>& messageLoop) {
    // The run still comes up fully, so that the user sees why it ends.
    if (FGuardUnavailable)
        UI().RequestTermination();
    if (FGuard)
        FGuard->Listen([this] {
            if (FMainWindow)
                RestoreWhenMinimized(*FMainWindow);
        });

    if (FPlan.CreateToolsModule)
        FToolsModule = FPlan.CreateToolsModule();
    if (FPlan.CreateBaseModule)
        FBaseModule = FPlan.CreateBaseModule();
    RunHandler([this] { FMainWindow = FPlan.CreateMainWindow(); });

    // Without a main window nothing could ever end the loop: the error has been shown,
    // and the run ends.
    int exitCode = 1;
    if (FMainWindow) {
        QObject::connect(FMainWindow, &QObject::destroyed, QCoreApplication::instance(),
                         &QCoreApplication::quit);
        FMainWindow->show();
        exitCode = messageLoop();
        if (FMainWindow) {
            QObject::disconnect(FMainWindow, nullptr, QCoreApplication::instance(), nullptr);
            delete FMainWindow.data();
        }
    }
    FBaseModule.reset();
    FToolsModule.reset();
    FinalizeUnits();
    return exitCode;
}

void TApplicationShell::FinalizeUnits() {
    if (FGuard) {
        FGuard->Release();
        FGuard.reset();
    }
    while (FInitializedUnits > 0) {
        --FInitializedUnits;
        if (FPlan.Units[FInitializedUnits].Finalize)
            FPlan.Units[FInitializedUnits].Finalize();
    }
}

int RunApplication(int& argc, char** argv, TStartupPlan plan) {
    TApplicationShell shell(std::move(plan));
    if (!shell.InitializeUnits(argc > 0 ? argv[0] : ""))
        return 0;
    QApplication application(argc, argv);
    TQtUserInterface ui;
    SetUI(&ui);
    const int exitCode = shell.Run([&ui] { return ui.RunMessageLoop(); });
    SetUI(nullptr);
    return exitCode;
}
