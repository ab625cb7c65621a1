#pragma once
// Progress of a long generation, printing or export: a modal progress box that appears
// only when the job lasts, and keeps the window system served meanwhile (repaints and
// timers go on; input elsewhere waits behind the modal box).
#include "reportengine/ReportPageSink.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>

class QWidget;

class TQtReportProgress final : public TReportProgress {
public:
    // action names the job in the box: "Generating", "Printing", "Saving".
    TQtReportProgress(QWidget* parent, QString action);
    ~TQtReportProgress() override;
    TQtReportProgress(const TQtReportProgress&) = delete;
    TQtReportProgress& operator=(const TQtReportProgress&) = delete;

    void Progress(int pagesDone, int done, int total) override;

private:
    QWidget* FParent;
    QString FAction;
    QElapsedTimer FStarted;
    QElapsedTimer FLastUpdate;
    QPointer<QProgressDialog> FDialog;
};
