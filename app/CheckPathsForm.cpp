/*
 * A dialog that tries to bring back the data directory as soon as it is built, before it is ever
 * shown. The constructor lays out fixed controls and then calls FormCreate. FormCreate tests for
 * user.db, runs the remount command and waits for the file, and only then builds a fresh server
 * listing and fills the list from it. If no listing appears, it asks the run to end and sets
 * FTerminating, so ShowModal returns Rejected without showing anything. On OK, bbSaveClick mounts
 * the chosen server's share and waits for the data. PollForFile is the bounded wait behind every
 * step that waits.
 */
#include "CheckPathsForm.h"

#include "NetworkCommands.h"
#include "club/AliasParams.h"
#include "config/TextHelpers.h"
#include "config/Warning.h"
#include "platform/Fonts.h"
#include "platform/MountPoint.h"
#include "platform/PathLookup.h"
#include "platform/RuntimeDirectory.h"
#include "platform/UserInterface.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The window's outer size is 515 by 420; this is what lies inside its frame.
constexpr int ClientWidth = 507;
constexpr int ClientHeight = 393;

const char LostDataText[] =
    "The ZarOv data could not be found.   Please select the server from the list below.   "
    "If your server is not listed.  You probably have lost connection to the network.  "
    "Close all programs, restart your computer and log into Windows.";

// At 96 dpi, 8, 10 and 12 points are 11, 13 and 16 pixels high.
QFont FontOf(const char* name, int points) {
    TFontSpec font;
    font.Name = name;
    font.Size = points;
    return MakeQFont(font);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// exists() is tested up to Attempts times, with a sleep only between tests and never after the
// last one. With Attempts 3 and Pause 50 ms, the tests come at about 0, 50 and 100 ms. An Attempts
// of 0 or less returns false without testing at all.
bool PollForFile(const std::function<bool()>& exists, const TFilePoll& poll) {
    for (int attempt = 0; attempt < poll.Attempts; ++attempt) {
        if (exists())
            return true;
        if (poll.Pause.count() > 0 && attempt + 1 < poll.Attempts)
            std::this_thread::sleep_for(poll.Pause);
    }
    return false;
}

TChkPathsFrm::TChkPathsFrm(TRecoveryPolls polls, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), FPolls(polls) {
    setWindowTitle("ZarOv Data Not Found");
    setFixedSize(ClientWidth, ClientHeight);
    setFont(FontOf("MS Sans Serif", 8));
    CreateControls();
    // With no primary screen, the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // This must come last: FillServerList adds rows to lbChoices, which CreateControls has to
    // create first.
    FormCreate();
}

void TChkPathsFrm::CreateControls() {
    pnNetSet = new QFrame(this);
    pnNetSet->setObjectName("pnNetSet");
    pnNetSet->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnNetSet->setGeometry(0, 0, ClientWidth, ClientHeight);

    Label1 = new QLabel(LostDataText, pnNetSet);
    Label1->setObjectName("Label1");
    Label1->setGeometry(20, 11, 475, 82);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setFont(FontOf("MS Sans Serif", 12));
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    lbChoices = new QListWidget(pnNetSet);
    lbChoices->setObjectName("lbChoices");
    lbChoices->setGeometry(19, 99, 473, 249);
    lbChoices->setFont(FontOf("Courier", 10));
    lbChoices->setSelectionMode(QAbstractItemView::SingleSelection);
    lbChoices->setUniformItemSizes(true);

    bbSave = new QPushButton("OK", pnNetSet);
    bbSave->setObjectName("bbSave");
    bbSave->setGeometry(328, 360, 75, 25);
    bbSave->setDefault(true);
    connect(bbSave, &QPushButton::clicked, this, [this] { RunHandler([this] { bbSaveClick(); }); });

    bbClose = new QPushButton("&Close", pnNetSet);
    bbClose->setObjectName("bbClose");
    bbClose->setGeometry(416, 360, 75, 25);
    bbClose->setAutoDefault(false);
    connect(bbClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TChkPathsFrm::FormCreate() {
    // FDataPath ends in a backslash, so the file name can simply be appended to it, as in
    // DataFileExists.
    FDataPath = WithTrailingBackslash(AliasPathParam("diDeravivoz"));
    if (DataFileExists())
        return;

    // {MOUNTPOINT} is the mount point that holds user.db. The server listing is only built when
    // the data is still missing after FPolls.Remount.
    CommandRunner().StartHidden(RemountCommand(DataDrive()));
    if (PollForFile([this] { return DataFileExists(); }, FPolls.Remount))
        return;

    const fs::path listing = ListingFile();
    std::error_code ec;
    // A listing left behind by an earlier run must not pass for this one.
    fs::remove(listing, ec);
    CommandRunner().StartHidden(ServerListCommand(listing.string()));
    if (!PollForFile(
            [&listing] {
                std::error_code e;
                return fs::exists(listing, e);
            },
            FPolls.Listing)) {
        ShowPlainMessage("Unable to form a list of servers.");
        UI().RequestTermination();
        // This lets ShowModal return at once instead of waiting on a dialog the user can do
        // nothing with.
        FTerminating = true;
        return;
    }
    FillServerList(listing);
}

void TChkPathsFrm::FillServerList(const fs::path& listing) {
    // Only a regular file is a listing; anything else under its name cannot be opened
    // as one.
    std::ifstream in;
    // OpenRetries counts attempts after the first one, so a value of 0 still tries once. The loop
    // stops as soon as the file is open.
    for (int attempt = 0; attempt <= FPolls.OpenRetries && !in.is_open(); ++attempt) {
        std::error_code ec;
        if (fs::is_regular_file(listing, ec))
            in.open(listing, std::ios::binary);
    }
    if (!in.is_open()) {
        ShowWarning("File access error");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        for (const std::string& line : ServerLines(text.str()))
            lbChoices->addItem(QString::fromStdString(line));
        for (int i = 0; i < lbChoices->count(); ++i)
            lbChoices->item(i)->setSizeHint(QSize(0, 13));
        in.close();
    }
    std::error_code ec;
    // The listing is removed whether or not it could be read, so the next run starts without it.
    fs::remove(listing, ec);
}

void TChkPathsFrm::bbSaveClick() {
    const QList<QListWidgetItem*> selected = lbChoices->selectedItems();
    // Without a chosen server there is nothing to mount: OK then only closes the dialog,
    // and the configuration directory is looked for again.
    if (!selected.isEmpty()) {
        const std::string server = ServerShareName(selected.front()->text().toStdString());
        CommandRunner().StartHidden(ServerMountCommand(server, DataDrive()));
        // Pending events are handled before the poll blocks this thread.
        QCoreApplication::processEvents();
        // The wait's result is not checked. The dialog is accepted either way, and the caller
        // looks for the data again.
        PollForFile([this] { return DataFileExists(); }, FPolls.ServerMount);
        std::error_code ec;
        fs::remove(ListingFile(), ec);
    }
    accept();
}

int TChkPathsFrm::ShowModal() {
    if (FTerminating)
        return QDialog::Rejected;
    return exec();
}

fs::path TChkPathsFrm::ListingFile() {
    return UserRuntimeDirectory() / "nettemp.txt";
}

std::vector<std::string> TChkPathsFrm::ServerLines(const std::string& listing) {
    // Servers are the lines that begin with a backslash ("\\NAME  remark"); listing
    // tools may indent them. Headers, empty lines and closing remarks are skipped.
    std::vector<std::string> servers;
    std::istringstream lines(listing);
    std::string line;
    while (std::getline(lines, line)) {
        // This handles listings with CRLF line ends.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t start = 0;
        while (start < line.size() && IsBlank(line[start]))
            ++start;
        // Example: "  \\SRV1   Main" gives "\\SRV1   Main". Blank lines and lines made only of
        // blanks are skipped.
        if (start < line.size() && line[start] == '\\')
            servers.push_back(line.substr(start));
    }
    return servers;
}

std::string TChkPathsFrm::ServerShareName(const std::string& line) {
    size_t end = 0;
    // Example: "\\SRV1   Main" gives "\\SRV1". A line with no blank comes back whole, and an empty
    // line gives empty text.
    while (end < line.size() && !IsBlank(line[end]))
        ++end;
    return line.substr(0, end);
}

bool TChkPathsFrm::DataFileExists() const {
    std::error_code ec;
    return fs::exists(FindPathNoCase(FDataPath + "user.db"), ec);
}

std::string TChkPathsFrm::DataDrive() const {
    return MountPointOf(FDataPath + "user.db").string();
}
