#pragma once
// The data path recovery dialog. When the configuration directory beside the data
// directory is missing, the computer has usually lost the network share that holds the
// club's data. On creation the dialog asks for the share to be mounted again and, when
// the data still does not appear, lists the network's file servers so that the user can
// pick the one that holds it; OK then mounts that server's share where the data belongs.
#include <QDialog>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

// A bounded wait for a file that an outside command is to bring: at most Attempts
// existence tests, Pause apart.
struct TFilePoll {
    int Attempts = 1;
    std::chrono::milliseconds Pause{0};
};

// True as soon as exists() is; false when every attempt has failed.
bool PollForFile(const std::function<bool()>& exists, const TFilePoll& poll);

// How long the dialog waits for what its commands bring about. A mount or a server
// listing takes seconds, so the waits are measured in time, not in tests.
struct TRecoveryPolls {
    TFilePoll Remount{300, std::chrono::milliseconds(50)};     // the data after re-mounting
    TFilePoll Listing{300, std::chrono::milliseconds(50)};     // the server listing
    TFilePoll ServerMount{600, std::chrono::milliseconds(50)}; // the data after OK
    int OpenRetries = 50002; // further attempts to open the listing
};

class TChkPathsFrm : public QDialog {
public:
    explicit TChkPathsFrm(TRecoveryPolls polls = {}, QWidget* parent = nullptr);

    // Shows the dialog modally and returns its result; once the run is ending it closes
    // at once instead of waiting for the user.
    int ShowModal();

    QFrame* pnNetSet;
    QLabel* Label1;
    QListWidget* lbChoices;
    QPushButton* bbSave;
    QPushButton* bbClose;

    void bbSaveClick();

    // The data directory, ending in a path delimiter.
    const std::string& DataPath() const { return FDataPath; }

    // Where the server listing is written, in the user's own runtime directory.
    static std::filesystem::path ListingFile();
    // The listing's server lines in file order, without their indentation.
    static std::vector<std::string> ServerLines(const std::string& listing);
    // A listing line's server name: the line up to its first blank, the remark dropped.
    static std::string ServerShareName(const std::string& line);

private:
    void CreateControls();
    void FormCreate();
    void FillServerList(const std::filesystem::path& listing);
    bool DataFileExists() const;
    std::string DataDrive() const;

    TRecoveryPolls FPolls;
    std::string FDataPath;
    bool FTerminating = false;
};
