#include "ClubDirs.h"

#include "database/EngineConfig.h"
#include "database/Session.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TClubDirs::TClubDirs()
    : FEngine("TARVELLO_ENGINE_CFG", (FClub / "engine.cfg").string()),
      FRuntimeEnv("XDG_RUNTIME_DIR", FRuntime.Path().string()) {
    std::filesystem::create_directories(DataDir());
    Session().Close();
    Session().SetPrivateDir("");
    Session().AddStandardAlias("diDerAvIvoz", DataDir().string());
    SetCommandRunner(&FRunner);
    FComputer.Name = "FRONTDESK";
    SetComputerFacts(&FComputer);
}

TClubDirs::~TClubDirs() {
    SetComputerFacts(nullptr);
    SetCommandRunner(nullptr);
    Session().Close();
    Session().SetPrivateDir("");
}

void TClubDirs::MakeConfigDir() const {
    std::filesystem::create_directories(FClub / "Config");
}

void TClubDirs::MakeUserTable() const {
    WriteFileBytes(DataDir() / "user.db", "");
}

void TClubDirs::SetEngineValue(const std::string& address, const std::string& value) const {
    TEngineConfig().AddValue(address, value);
}
