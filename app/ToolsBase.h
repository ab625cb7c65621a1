#pragma once
// The base data module. On creation it finds the data and configuration directories
// through the database alias, showing the data path recovery dialog when the
// configuration directory is missing, and sets up the club's session (a private
// directory for the engine's temporary files, the engine settings at their fixed values);
// on destruction it closes the session again. It also carries the backup lock-out
// monitor, which watches from the module's creation on.
//
// Modules are created and destroyed through CreateDataModule and TModulePtr so that the
// creation and destruction handlers of the most derived class run, and an error in one
// of them is shown in the error box instead of ending the run.
#include "CheckPathsForm.h"
#include "LockOutMonitor.h"
#include "club/ClubSession.h"

#include <memory>

// The module's waits; tests shorten them.
struct TToolsBaseTimings : TClubSessionTimings, TLockOutTimings {
    TRecoveryPolls RecoveryPolls; // the recovery dialog's waits
};

class TdmToolsBase : public TClubSession, public TLockOutMonitor {
public:
    explicit TdmToolsBase(TToolsBaseTimings timings = {});
    virtual ~TdmToolsBase() = default;

    // Run the module's creation handler, resp. its destruction handler; an error raised
    // there skips the rest of that handler and is shown in the application's error box.
    void AfterConstruction();
    void BeforeDestruction();

    void ShowPathRecovery();

protected:
    // A derived module replaces the base's handlers with its own.
    virtual void OnCreate() { dmToolsBaseCreate(); }
    virtual void OnDestroy() { dmToolsBaseDestroy(); }

    void dmToolsBaseCreate();
    void dmToolsBaseDestroy();

private:
    TRecoveryPolls FRecoveryPolls;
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
