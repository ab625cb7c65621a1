/*
 * Checks that TmmToolsModule makes the ini store reachable through IniFile() while the module
 * exists and releases it afterwards. The first case writes a DAD.INI registering this machine's
 * key as a workstation and reads a value back while the module lives. The second removes the alias
 * so the store cannot be made, and expects one error box and no store.
 */
#include "app/ToolsModule.h"
#include "config/TlsIniFile.h"
#include "config/WorkstationRegistration.h"
#include "platform/MachineIdentifier.h"
#include "platform/ScriptedUserInterface.h"
#include "tests/club/ClubFixture.h"

#include <gtest/gtest.h>

namespace {

class ToolsModuleTest : public ::testing::Test {
protected:
    TClubFixture FClub;
    TScopedScriptedUI FUI;
};

} // namespace

TEST_F(ToolsModuleTest, KeepsTheStoreFromCreationToDestruction) {
    std::filesystem::create_directories(FClub.ConfigDir());
    WriteFileBytes(FClub.ConfigDir() / "DAD.INI",
                   "[General]\nClubName=Riverside Fitness\n[WorkStations]\n" +
                       MachineKey(MachineIdentifier()) + "=Desk\n");
    {
        auto module = CreateDataModule<TmmToolsModule>();
        ASSERT_NE(IniFile(), nullptr);
        EXPECT_EQ(IniFile()->ReadString("General", "ClubName"), "Riverside Fitness");
    }
    // Leaving the scope destroyed the module, which cleared the store.
    EXPECT_EQ(IniFile(), nullptr);
    EXPECT_TRUE(FUI.Script.Boxes.empty());
}

TEST_F(ToolsModuleTest, AStoreThatCannotBeCreatedIsShownAndNoneIsKept) {
    FClub.ForgetAlias();
    auto module = CreateDataModule<TmmToolsModule>();
    EXPECT_EQ(IniFile(), nullptr);
    ASSERT_EQ(FUI.Script.Boxes.size(), 1u);
    EXPECT_EQ(FUI.Script.Boxes[0].Kind, TBoxKind::Error);
    EXPECT_EQ(FUI.Script.Boxes[0].Text, "Tarvello Alias diDerAvivoz does not exist.");
}
