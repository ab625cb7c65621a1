/*
 * Keeps the folder of the last file chosen for each purpose under a "Folders/" key in the user
 * settings file, and starts the next dialog of that purpose there. StartFolder reads the key and
 * RememberFolder writes it; the two Ask functions call them around the user-interface dialogs.
 */
#include "RememberedFolders.h"

#include "UserConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString Key(const std::string& purpose) {
    return "Folders/" + QString::fromStdString(purpose);
}

std::string DocumentsFolder() {
    // An empty or missing Documents location falls back to the home directory.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

} // namespace

std::string StartFolder(const std::string& purpose) {
    const QString last =
        QSettings(UserSettingsFile(), QSettings::IniFormat).value(Key(purpose)).toString();
    // A folder since removed (or a share not mounted) is no place to start.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last.toStdString();
    return DocumentsFolder();
}

void RememberFolder(const std::string& purpose, const std::string& fileName) {
    QSettings settings(UserSettingsFile(), QSettings::IniFormat);
    settings.setValue(Key(purpose), QFileInfo(QString::fromStdString(fileName)).absolutePath());
}

std::optional<TSaveFileAnswer> AskSaveFileIn(const std::string& purpose, TSaveFileRequest request) {
    request.Directory = StartFolder(purpose);
    std::optional<TSaveFileAnswer> answer = UI().AskSaveFileName(request);
    // A cancelled dialog, or one answered with an empty name, leaves the remembered folder as it
    // was.
    if (answer && !answer->FileName.empty())
        RememberFolder(purpose, answer->FileName);
    return answer;
}

std::optional<std::string> AskOpenFileIn(const std::string& purpose, TOpenFileRequest request) {
    request.Directory = StartFolder(purpose);
    std::optional<std::string> answer = UI().AskOpenFileName(request);
    if (answer && !answer->empty())
        RememberFolder(purpose, *answer);
    return answer;
}
