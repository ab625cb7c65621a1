/*
 * Implements the user interface services with Qt widgets. Each box and dialog is built on the
 * stack, parented to the active window and run modally with exec, so it blocks until closed and is
 * destroyed on return. Strings pass between std::string and QString as UTF-8 through Q. Ending the
 * run goes two ways: RequestTermination sets a flag and ends running event loops, and
 * RunMessageLoop checks that flag before entering the main loop, while TerminateNow ends the
 * process at once.
 */
#include "QtUserInterface.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace {

// Maps the box kind to Qt's icon, where Error shows the critical icon and Plain shows none; the
// return after the switch covers a value outside the enumerators.
QMessageBox::Icon IconOf(TBoxKind kind) {
    switch (kind) {
    case TBoxKind::Plain:
        return QMessageBox::NoIcon;
    case TBoxKind::Warning:
        return QMessageBox::Warning;
    case TBoxKind::Information:
        return QMessageBox::Information;
    case TBoxKind::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

void TQtUserInterface::ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) {
    QMessageBox box(IconOf(kind), Q(caption), Q(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool TQtUserInterface::PromptText(const std::string& caption, const std::string& label,
                                  int maxLength, std::string& value) {
    // With no active window the dialog has no parent and opens as a top-level window.
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(Q(caption));
    // Layout, label, edit and buttons are children of the dialog, so they are deleted with it when
    // the function returns.
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(Q(label), &dialog));
    auto* edit = new QLineEdit(Q(value), &dialog);
    edit->setMaxLength(maxLength);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // On cancel or close, value keeps what the caller passed in.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = edit->text().toStdString();
    return true;
}

std::optional<TSaveFileAnswer> TQtUserInterface::AskSaveFileName(const TSaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), Q(request.Title));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& filter : request.Filters)
        filters << Q(filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An out-of-range FilterIndex leaves Qt's default filter selected.
        if (request.FilterIndex >= 0 && request.FilterIndex < filters.size())
            dialog.selectNameFilter(filters[request.FilterIndex]);
    }
    dialog.setDefaultSuffix(Q(request.DefaultExtension));
    // The option suppresses the overwrite question, so it takes the inverse of PromptOverwrite.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.PromptOverwrite);
    if (!request.Directory.empty())
        dialog.setDirectory(Q(request.Directory));
    // With a directory, the name is joined to it, so directory /tmp and name a.csv select
    // /tmp/a.csv.
    if (!request.FileName.empty())
        dialog.selectFile(request.Directory.empty()
                              ? Q(request.FileName)
                              : QDir(Q(request.Directory)).filePath(Q(request.FileName)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    TSaveFileAnswer answer;
    answer.FileName = dialog.selectedFiles().first().toStdString();
    // indexOf gives -1 when the chosen filter is not in the list, and max clamps that to 0, the
    // same answer given when no filters were passed.
    answer.FilterIndex = filters.isEmpty() ? 0
                                           : static_cast<int>(std::max<qsizetype>(
                                                 0, filters.indexOf(dialog.selectedNameFilter())));
    return answer;
}

std::optional<std::string> TQtUserInterface::AskOpenFileName(const TOpenFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), Q(request.Title));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& filter : request.Filters)
        filters << Q(filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!request.Directory.empty())
        dialog.setDirectory(Q(request.Directory));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void TQtUserInterface::RequestTermination() {
    FTerminationRequested = true;
    // exit() ends the main loop and every modal loop inside it; before the main loop
    // runs there is nothing to end yet, and RunMessageLoop sees the request.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

void TQtUserInterface::TerminateNow(int exitCode) {
    // _Exit skips atexit handlers, destructors and stdio's own flushing, so all open C streams are
    // flushed here first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

int TQtUserInterface::RunMessageLoop() {
    // A termination requested before the loop starts returns 0 without entering the loop, because
    // exit() had no loop to end at that time.
    if (FTerminationRequested)
        return 0;
    return QApplication::exec();
}
