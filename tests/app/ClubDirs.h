#pragma once
// A club on disk for the data module and recovery dialog tests: the test club, the user's
// runtime directory in a temporary directory, scripted boxes, a scripted command runner
// and a fixed computer name. Config/ and user.db are made only where a test wants them.
#include "platform/CommandRunner.h"
#include "platform/ComputerFacts.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/club/ClubFixture.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Records every command and lets the test act out what the command would bring about
// (create user.db, write the listing) or withhold it.
class TScriptedRunner : public TCommandRunner {
public:
    std::vector<TCommand> Commands;
    std::function<void(const TCommand&)> OnStart;
    bool StartHidden(const TCommand& command) override {
        Commands.push_back(command);
        if (OnStart)
            OnStart(command);
        return true;
    }
};

class TFixedComputerFacts : public TComputerFacts {
public:
    std::string Name;
    std::string ComputerName() const override { return Name; }
};

class TClubDirs {
public:
    TClubDirs();
    ~TClubDirs();
    TClubDirs(const TClubDirs&) = delete;
    TClubDirs& operator=(const TClubDirs&) = delete;

    std::filesystem::path Root() const { return FClub.Root(); }
    std::filesystem::path DataDir() const { return FClub.DataDir(); }
    std::filesystem::path RuntimeDir() const { return FRuntime.Path(); }
    void MakeConfigDir() const;
    void MakeUserTable() const;
    void SetEngineValue(const std::string& address, const std::string& value) const;

    TClubFixture FClub;
    TTempDir FRuntime;
    TScopedEnv FRuntimeEnv;
    TScopedScriptedUI FUI;
    TScriptedRunner FRunner;
    TFixedComputerFacts FComputer;
};
