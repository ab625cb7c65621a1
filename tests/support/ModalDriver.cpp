/*
 * Drives modal windows from timers that fire inside the modal window's own event loop. WhenModal
 * polls every 10 ms, acts once on the first active modal widget, and has a single-shot watchdog
 * that fails the test and closes the window. TModalScript polls every 20 ms and hands each modal
 * window it has not seen before to the next step. At its deadline it closes every modal window.
 * Neither does anything until the caller enters an event loop, usually by opening the modal
 * window.
 */
#include "ModalDriver.h"

#include <QProgressDialog>
#include <gtest/gtest.h>

void WhenModal(const std::function<void(QWidget&)>& act, int timeoutMs) {
    // Both timers are on the heap because WhenModal returns at once. They free themselves with
    // deleteLater after acting or timing out.
    auto* poll = new QTimer;
    auto* watchdog = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // Both timers stop before act runs. act may open a nested modal window, and this poll
            // would otherwise fire inside it and act again.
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
        // Closing the window lets the stuck modal loop return, so the test fails instead of
        // hanging.
        if (QWidget* dialog = QApplication::activeModalWidget())
            dialog->close();
        poll->deleteLater();
        watchdog->deleteLater();
    });
    poll->start(10);
    watchdog->setSingleShot(true);
    watchdog->start(timeoutMs);
}

TModalScript::TModalScript(std::deque<TStep> steps, int deadlineMs) : FSteps(std::move(steps)) {
    QObject::connect(&FPoll, &QTimer::timeout, [this] { Poll(); });
    FPoll.start(20);
    FDeadline.setSingleShot(true);
    QObject::connect(&FDeadline, &QTimer::timeout, [] {
        ADD_FAILURE() << "a modal window was still open at the deadline";
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    FDeadline.start(deadlineMs);
}

TModalScript::~TModalScript() {
    // Steps left over mean fewer modal windows opened than the test scripted.
    EXPECT_TRUE(FSteps.empty()) << FSteps.size() << " modal windows never opened";
}

void TModalScript::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // FLast makes each window count once, though the poll keeps seeing it while it stays open.
    // Progress dialogs never take a step.
    if (!modal || modal == FLast || qobject_cast<QProgressDialog*>(modal))
        return;
    FLast = modal;
    if (FSteps.empty()) {
        ADD_FAILURE() << "an unexpected modal window opened: " << modal->metaObject()->className();
        modal->close();
        return;
    }
    // Run outside this timer's slot: a step that opens a nested modal window keeps running
    // inside it, and a timer does not fire while its slot runs.
    QTimer::singleShot(0, modal, [step = std::move(FSteps.front()), modal] { step(modal); });
    // The step was moved into the lambda above, so the moved-from front is dropped here.
    FSteps.pop_front();
}
