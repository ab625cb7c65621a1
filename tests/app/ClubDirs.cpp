/*
 * For the life of each test, points the runtime environment variable at a temporary directory and
 * installs the scripted runner and the fixed computer name FRONTDESK. The destructor removes both
 * hooks again.
 */
#include "ClubDirs.h"

#include "database/EngineConfig.h"

TClubDirs::TClubDirs() : FRuntimeEnv("XDG_RUNTIME_DIR", FRuntime.Path().string()) {
    SetCommandRunner(&FRunner);
    FComputer.Name = "FRONTDESK";
    SetComputerFacts(&FComputer);
}

TClubDirs::~TClubDirs() {
    SetComputerFacts(nullptr);
    SetCommandRunner(nullptr);
}

void TClubDirs::MakeConfigDir() const {
    std::filesystem::create_directories(FClub.ConfigDir());
}

void TClubDirs::MakeUserTable() const {
    WriteFileBytes(DataDir() / ClubTables::UserTableFile, "");
}

void TClubDirs::SetEngineValue(const std::string& address, const std::string& value) const {
    TEngineConfig().AddValue(address, value);
}
