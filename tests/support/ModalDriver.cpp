#include "ModalDriver.h"

#include <gtest/gtest.h>

void WhenModal(const std::function<void(QWidget&)>& act, int timeoutMs) {
    auto* poll = new QTimer;
    auto* watchdog = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            watchdog->stop();
            act(*dialog);
            poll->deleteLater();
            watchdog->deleteLater();
        }
    });
    QObject::connect(watchdog, &QTimer::timeout, [=] {
        ADD_FAILURE() << "no modal dialog came up, or it was not dealt with";
        poll->stop();
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
        poll->deleteLater();
        watchdog->deleteLater();
    });
    poll->start(10);
    watchdog->setSingleShot(true);
    watchdog->start(timeoutMs);
}
