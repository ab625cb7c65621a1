#include "QtReportProgress.h"

#include <QCoreApplication>

namespace {
// Short jobs finish before the box would appear; long ones update it a few times a second.
constexpr qint64 ShowAfterMs = 400;
constexpr qint64 UpdateEveryMs = 50;
} // namespace

TQtReportProgress::TQtReportProgress(QWidget* parent, QString action)
    : FParent(parent), FAction(std::move(action)) {
    FStarted.start();
    FLastUpdate.start();
}

TQtReportProgress::~TQtReportProgress() {
    delete FDialog;
}

void TQtReportProgress::Progress(int pagesDone, int done, int total) {
    if (FStarted.elapsed() < ShowAfterMs || FLastUpdate.elapsed() < UpdateEveryMs)
        return;
    FLastUpdate.restart();
    if (!FDialog) {
        FDialog = new QProgressDialog(FParent);
        FDialog->setWindowTitle(FAction);
        FDialog->setWindowModality(Qt::ApplicationModal);
        // An export or a print job stopped halfway would leave half a file or half a
        // job behind, so there is nothing to cancel.
        FDialog->setCancelButton(nullptr);
        FDialog->setMinimumDuration(0);
        FDialog->setAutoClose(false);
        FDialog->setAutoReset(false);
        FDialog->setMinimumWidth(320);
    }
    FDialog->setLabelText(QString("%1 page %2...").arg(FAction).arg(pagesDone));
    if (total > 0) {
        FDialog->setRange(0, total);
        FDialog->setValue(done);
    } else {
        FDialog->setRange(0, 0); // a busy bar when the end is unknown
    }
    FDialog->show();
    QCoreApplication::processEvents();
}
