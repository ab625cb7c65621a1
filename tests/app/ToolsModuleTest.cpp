#include "app/ToolsModule.h"
#include "config/TlsIniFile.h"
#include "config/WorkstationRegistration.h"
#include "database/Session.h"
#include "platform/MachineIdentifier.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

class ToolsModuleTest : public ::testing::Test {
protected:
    TTempDir FClub;
    TScopedEnv FEngine{"TARVELLO_ENGINE_CFG", (FClub / "engine.cfg").string()};
    TScopedScriptedUI FUI;
};

} // namespace

TEST_F(ToolsModuleTest, KeepsTheStoreFromCreationToDestruction) {
    std::filesystem::create_directories(FClub / "Config");
    WriteFileBytes(FClub / "Config" / "DAD.INI",
                   "[General]\nClubName=Riverside Fitness\n[WorkStations]\n" +
                       MachineKey(MachineIdentifier()) + "=Desk\n");
    Session().AddStandardAlias("diDerAvIvoz", (FClub / "Data").string());
    {
        auto module = CreateDataModule<TmmToolsModule>();
        ASSERT_NE(IniFile(), nullptr);
        EXPECT_EQ(IniFile()->ReadString("General", "ClubName"), "Riverside Fitness");
    }
    EXPECT_EQ(IniFile(), nullptr);
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

TEST_F(ToolsModuleTest, AStoreThatCannotBeCreatedIsShownAndNoneIsKept) {
    auto module = CreateDataModule<TmmToolsModule>();
    EXPECT_EQ(IniFile(), nullptr);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "Tarvello Alias diDerAvivoz does not exist.");
}
