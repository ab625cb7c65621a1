// The club's DAD.INI and a workstation's file are written by other computers and other
// programs: damaged content, enormous lines, a missing last line end or a file this user
// may not read never crash the store, the reading rules hold for what can be read, and
// a file that cannot be read is never replaced by a write.
#include "ConfigFixture.h"

#include "config/TlsIniFile.h"
#include "platform/PrivateProfile.h"

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Garbage() {
    std::string bytes;
    for (int i = 0; i < 8192; ++i)
        bytes += static_cast<char>((i * 7919 + i / 13) % 256);
    return bytes;
}

struct TDamage {
    const char* Name;
    std::string Before; // what comes before the real sections
    bool LineEndAtEnd;
};

// Runs check where file permissions apply: here, or for root, whom they do not stop, in
// a child process that has become the user nobody. The check says what went wrong, or
// nothing.
std::string WherePermissionsApply(const std::function<std::string()>& check) {
    if (geteuid() != 0)
        return check();
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string result;
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) {
            result = "cannot become the user nobody";
        } else {
            try {
                result = check();
            } catch (const std::exception& error) {
                result = std::string("unexpected error: ") + error.what();
            }
        }
        if (!result.empty() && write(channel[1], result.data(), result.size()) < 0)
            _exit(2);
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<size_t>(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        result += " (the check's process did not end normally)";
    return result;
}

// Lets the user nobody reach the club's files; the configuration directory is open to
// writing, so that only a file's own permissions can stop a write.
void OpenToOthers(const TConfigFixture& club) {
    chmod(club.Root().c_str(), 0755);
    chmod(club.ConfigDir().c_str(), 0777);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(club.Root()))
        if (entry.is_regular_file())
            chmod(entry.path().c_str(), 0644);
}

} // namespace

TEST(ProfileFaults, DamagedFilesAreReadByTheRulesWithoutAPrompt) {
    const std::string huge(1 << 20, 'h');
    const TDamage damages[] = {
        {"binary garbage", Garbage() + "\n", true},
        {"1 MB lines", huge + "\n" + "[" + huge + "\n" + huge + "=" + huge + "\n", true},
        {"no line end", "", false},
        {"stray carriage returns", "\r\n\r\r\n\r\n", true},
    };
    for (const TDamage& damage : damages) {
        SCOPED_TRACE(damage.Name);
        TConfigFixture club;
        const std::string end = damage.LineEndAtEnd ? "\n" : "";
        const std::string dad = damage.Before + "[General]\nClubName=Riverside Fitness\n" +
                                "ReceiptPrinter=Club printer\n[WorkStations]\n" + club.Key() +
                                "=Front_Desk" + end;
        const std::string desk =
            damage.Before + "[General]\nGridFont=Tahoma\nReceiptPrinter=" + huge + end;
        WriteFileBytes(club.DadIni(), dad);
        WriteFileBytes(club.ConfigDir() / "Front_Desk.INI", desk);

        const TtlsIniFile store;
        EXPECT_TRUE(club.UI.Boxes.empty());
        EXPECT_TRUE(club.UI.PromptCaptions.empty());
        EXPECT_EQ(store.WorkstationFile(), club.ConfigDir().string() + "/Front_Desk.INI");
        EXPECT_EQ(store.ReadString("General", "ClubName"), "Riverside Fitness");
        EXPECT_EQ(store.ReadString("General", "GridFont"), "Tahoma");
        EXPECT_EQ(store.ReadString("General", "ReceiptPrinter"),
                  std::string(ProfileValueLimit, 'h'));
        EXPECT_EQ(ReadFileBytes(club.DadIni()), dad);
        EXPECT_EQ(ReadFileBytes(club.ConfigDir() / "Front_Desk.INI"), desk);
    }
}

TEST(ProfileFaults, AClubFileThatCannotBeReadIsNeverReplaced) {
    TConfigFixture club;
    const std::string dad =
        "[General]\nClubName=Riverside Fitness\n[WorkStations]\n0A0B0C0D=Office\n";
    WriteFileBytes(club.DadIni(), dad);
    OpenToOthers(club);
    chmod(club.DadIni().c_str(), 0);
    // Unreadable, the file holds no name for this computer, so the user is asked; the
    // name cannot be added without the rest of the file, so the store is not made.
    club.UI.PromptAnswers = {"Desk"};
    const std::string failure = WherePermissionsApply([&]() -> std::string {
        try {
            const TtlsIniFile store;
        } catch (const EIniFileError& error) {
            const std::string expected = "Unable to write to " + club.DadIni().string();
            return error.what() == expected ? "" : "the error says: " + std::string(error.what());
        }
        return "the store was made";
    });
    EXPECT_EQ(failure, "");
    chmod(club.DadIni().c_str(), 0644);
    EXPECT_EQ(ReadFileBytes(club.DadIni()), dad);
}

TEST(ProfileFaults, AWorkstationFileThatCannotBeReadIsAnEmptyLayer) {
    TConfigFixture club;
    WriteFileBytes(club.DadIni(), "[General]\nClubName=Riverside Fitness\nReceiptPrinter=Club "
                                  "printer\n[WorkStations]\n" +
                                      club.Key() + "=Front_Desk\n");
    WriteFileBytes(club.ConfigDir() / "Front_Desk.INI", "[General]\nReceiptPrinter=Desk\n");
    OpenToOthers(club);
    chmod((club.ConfigDir() / "Front_Desk.INI").c_str(), 0);
    const std::string failure = WherePermissionsApply([&]() -> std::string {
        const TtlsIniFile store;
        const std::string printer = store.ReadString("General", "ReceiptPrinter");
        return printer == "Club printer" ? "" : "ReceiptPrinter reads \"" + printer + "\"";
    });
    EXPECT_EQ(failure, "");
}
