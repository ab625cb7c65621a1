#pragma once
// The base data module: the database session and the backup lock-out monitor belong
// here. Modules are created and destroyed through CreateDataModule and TModulePtr so that
// the creation and destruction handlers of the most derived class run, and an error in
// one of them is shown in the error box instead of ending the run.
#include <memory>

class TdmToolsBase {
public:
    TdmToolsBase() = default;
    virtual ~TdmToolsBase() = default;
    TdmToolsBase(const TdmToolsBase&) = delete;
    TdmToolsBase& operator=(const TdmToolsBase&) = delete;

    // Run the module's creation handler, resp. its destruction handler; an error raised
    // there skips the rest of that handler and is shown in the application's error box.
    void AfterConstruction();
    void BeforeDestruction();

protected:
    // A derived module replaces the base's handlers with its own.
    virtual void OnCreate() { dmToolsBaseCreate(); }
    virtual void OnDestroy() { dmToolsBaseDestroy(); }

    void dmToolsBaseCreate();
    void dmToolsBaseDestroy();
};

struct TModuleDeleter {
    void operator()(TdmToolsBase* module) const;
};
using TModulePtr = std::unique_ptr<TdmToolsBase, TModuleDeleter>;

template <class TModule> std::unique_ptr<TModule, TModuleDeleter> CreateDataModule() {
    std::unique_ptr<TModule, TModuleDeleter> module(new TModule);
    module->AfterConstruction();
    return module;
}
