/*
 * Tests how a computer gets its workstation name in the WorkStations section of DAD.INI, keyed by
 * MachineKey's hex text of a machine number. RegisterWorkstation uses a name already there.
 * Otherwise it prompts through the recorded UI until a free, non-blank name is given, warning on a
 * taken name and on cancel, then writes one line. RegisterWorkstationName applies the same rules
 * without prompts and throws EWorkstationName instead. Each test checks the returned name, the
 * prompts and boxes recorded, and the exact bytes of DAD.INI.
 */
#include "ConfigFixture.h"

#include "config/WorkstationRegistration.h"
#include "platform/PrivateProfile.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const char* const InUse = "This workstation name is already in use.";
const char* const CannotRun = "This application cannot run without a unique work station name.";

// Each test gets its own temporary directory and a prompt recorder installed as the UI for its
// duration; SetUI(nullptr) in TearDown uninstalls it.
class WorkstationRegistration : public ::testing::Test {
protected:
    TTempDir Dir;
    TPromptRecorder UI;
    fs::path DadIni = Dir / "DAD.INI";

    void SetUp() override { SetUI(&UI); }
    void TearDown() override { SetUI(nullptr); }

    // Answers are used in order, one per prompt; std::nullopt acts as Cancel.
    void Answer(std::initializer_list<std::optional<std::string>> answers) {
        UI.PromptAnswers.assign(answers.begin(), answers.end());
    }
    // Besides collecting the texts, this checks that every recorded box was a warning captioned
    // "Warning", so no other kind of box goes unnoticed.
    std::vector<std::string> WarningTexts() const {
        std::vector<std::string> texts;
        for (const TRecordedBox& box : UI.Boxes) {
            EXPECT_EQ(box.Kind, TBoxKind::Warning);
            EXPECT_EQ(box.Caption, "Warning");
            texts.push_back(box.Text);
        }
        return texts;
    }
};

} // namespace

TEST(MachineKey, WritesTheBytesFromTheLeastSignificantUp) {
    // Bytes are written least significant first, as two upper-case hex digits each: 0x12AB34CD has
    // bytes CD, 34, AB, 12, giving "CD34AB12".
    EXPECT_EQ(MachineKey(0x12AB34CDu), "CD34AB12");
    EXPECT_EQ(MachineKey(0x0000000Fu), "0F000000");
    EXPECT_EQ(MachineKey(0xFFFFFFFFu), "FFFFFFFF");
}

TEST_F(WorkstationRegistration, AnExistingNameIsUsedWithoutAPrompt) {
    const std::string dad = "[General]\nClubName=Riverside\n[WorkStations]\n"
                            "0A0B0C0D=Back_Office\ncd34ab12 = Front_Desk \n";
    WriteFileBytes(DadIni, dad);
    // The key is matched regardless of case (cd34ab12) and the value's blanks are trimmed; DAD.INI
    // is left untouched.
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), "Front_Desk");
    EXPECT_TRUE(UI.PromptCaptions.empty());
    EXPECT_EQ(ReadFileBytes(DadIni), dad);
}

TEST_F(WorkstationRegistration, PromptsOnceAndWritesTheSafeName) {
    const std::string dad = "[WorkStations]\n0A0B0C0D=Back_Office\n\n[General]\nClubName=R\n";
    WriteFileBytes(DadIni, dad);
    Answer({" Front Desk "});
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), "_Front_Desk");
    EXPECT_EQ(UI.PromptCaptions, std::vector<std::string>{"WorkStation Name"});
    EXPECT_EQ(UI.PromptLabels, std::vector<std::string>{"Enter a name for your workstation"});
    EXPECT_EQ(UI.InitialValues, std::vector<std::string>{""});
    EXPECT_EQ(UI.MaxLengths, std::vector<int>{255});
    EXPECT_TRUE(UI.Boxes.empty());
    // The new line goes at the end of WorkStations, before its blank line, not at the end of the
    // file.
    EXPECT_EQ(ReadFileBytes(DadIni), "[WorkStations]\n0A0B0C0D=Back_Office\nCD34AB12=_Front_Desk\n"
                                     "\n[General]\nClubName=R\n");
}

TEST_F(WorkstationRegistration, ATakenNameIsRefusedAndAskedForAgain) {
    WriteFileBytes(DadIni, "[WorkStations]\n0A0B0C0D= front_desk \n");
    // "Front Desk" and "FRONT_DESK" both become names that match " front_desk " once it is trimmed
    // and case is ignored, so each draws the in-use warning; the third answer is free.
    Answer({"Front Desk", "FRONT_DESK", "Front Desk 2"});
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), "Front_Desk_2");
    EXPECT_EQ(WarningTexts(), (std::vector<std::string>{InUse, InUse}));
    // Each prompt after a refusal starts empty.
    EXPECT_EQ(UI.InitialValues, (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(ReadFileBytes(DadIni),
              "[WorkStations]\n0A0B0C0D= front_desk \nCD34AB12=Front_Desk_2\n");
}

TEST_F(WorkstationRegistration, EmptyOrBlankEntriesAskAgainWithoutAMessage) {
    // This computer's line has an empty name: it counts as no registration, and an empty
    // entry is no clash with it.
    WriteFileBytes(DadIni, "[WorkStations]\nCD34AB12=\n0A0B0C0D=Office\n");
    // An empty answer and an all-blank one, which SafeFileName makes empty, are both asked again
    // silently. The empty line for this computer is then filled in place.
    Answer({"", "   ", "Desk"});
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), "Desk");
    EXPECT_EQ(UI.PromptCaptions.size(), 3u);
    EXPECT_TRUE(UI.Boxes.empty());
    EXPECT_EQ(ReadFileBytes(DadIni), "[WorkStations]\nCD34AB12=Desk\n0A0B0C0D=Office\n");
}

TEST_F(WorkstationRegistration, TheEntryIsCutTo255Characters) {
    Answer({std::string(300, 'n')});
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), std::string(255, 'n'));
}

TEST_F(WorkstationRegistration, WithoutDadIniTheFirstAcceptedNameCreatesIt) {
    Answer({"Desk"});
    EXPECT_EQ(RegisterWorkstation(DadIni, "CD34AB12"), "Desk");
    EXPECT_EQ(ReadFileBytes(DadIni), "[WorkStations]\nCD34AB12=Desk\n");
}

TEST_F(WorkstationRegistration, CancelWarnsEndsTheProcessAndWritesNothing) {
    const std::string dad = "[WorkStations]\n0A0B0C0D=Desk\n";
    WriteFileBytes(DadIni, dad);
    Answer({"desk", std::nullopt}); // refused first, then cancelled
    EXPECT_THROW(RegisterWorkstation(DadIni, "CD34AB12"), ETerminated);
    EXPECT_EQ(WarningTexts(), (std::vector<std::string>{InUse, CannotRun}));
    EXPECT_EQ(ReadFileBytes(DadIni), dad);

    Answer({std::nullopt});
    // Cancelling when the file does not yet exist must not create it.
    EXPECT_THROW(RegisterWorkstation(Dir / "NEW.INI", "CD34AB12"), ETerminated);
    EXPECT_FALSE(fs::exists(Dir / "NEW.INI"));
}

TEST_F(WorkstationRegistration, AFailedWriteStopsWithTheWritersError) {
    fs::create_directory(DadIni); // a directory cannot be written as a file
    Answer({"Desk"});
    try {
        RegisterWorkstation(DadIni, "CD34AB12");
        ADD_FAILURE() << "no error";
    } catch (const EIniFileError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + DadIni.string());
    }
}

TEST_F(WorkstationRegistration, AdministratorRegistersANameByTheSameRules) {
    WriteFileBytes(DadIni, "[WorkStations]\n0A0B0C0D=Office\n");
    const TWorkstationRegistration done =
        RegisterWorkstationName(DadIni, "CD34AB12", " Front Desk ");
    EXPECT_EQ(done.Name, "_Front_Desk");
    EXPECT_FALSE(done.AlreadyRegistered);
    const std::string registered = "[WorkStations]\n0A0B0C0D=Office\nCD34AB12=_Front_Desk\n";
    EXPECT_EQ(ReadFileBytes(DadIni), registered);

    // A computer that has a name keeps it, whatever name is given.
    const TWorkstationRegistration again = RegisterWorkstationName(DadIni, "CD34AB12", "Other");
    EXPECT_EQ(again.Name, "_Front_Desk");
    EXPECT_TRUE(again.AlreadyRegistered);
    EXPECT_EQ(ReadFileBytes(DadIni), registered);
    EXPECT_TRUE(UI.Boxes.empty());
    EXPECT_TRUE(UI.PromptCaptions.empty());
}

TEST_F(WorkstationRegistration, AdministratorsNameIsRefusedWhenTakenEmptyOrTooLong) {
    const std::string dad = "[WorkStations]\n0A0B0C0D=Office\n";
    WriteFileBytes(DadIni, dad);
    // The same checks as at the prompt apply: a taken name in any case, a name that is blank after
    // trimming, or one over 255 characters. None of the refusals changes DAD.INI.
    const std::pair<std::string, std::string> refused[] = {
        {"OFFICE", InUse},
        {"   ", "A workstation name cannot be empty."},
        {"", "A workstation name cannot be empty."},
        {std::string(256, 'n'), "A workstation name has at most 255 characters."},
    };
    for (const auto& [name, message] : refused) {
        try {
            RegisterWorkstationName(DadIni, "CD34AB12", name);
            ADD_FAILURE() << name;
        } catch (const EWorkstationName& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
    EXPECT_EQ(ReadFileBytes(DadIni), dad);
    // 255 characters of two bytes each are still 255 characters.
    std::string accented;
    for (int i = 0; i < 255; ++i)
        accented += "\xC3\xA9";
    // The name comes back unchanged, with no multibyte character cut or replaced.
    EXPECT_EQ(RegisterWorkstationName(DadIni, "CD34AB12", accented).Name, accented);
}
