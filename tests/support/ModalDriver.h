#pragma once
// Helpers for tests that open modal windows. Each has a watchdog, so a window that does
// not come up, or that the test leaves open, fails the test instead of hanging it.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Runs act on the modal window once it is up, then lets the test go on; returns at once.
void WhenModal(const std::function<void(QWidget&)>& act, int timeoutMs = 5000);

struct TModalRun {
    bool Acted = false;         // act ran on a window of the expected type
    bool WatchdogFired = false; // a window was still open when the time ran out
};

// Runs trigger, which opens a modal window of type TWindow and returns when it closes,
// while act works that window.
template <class TWindow>
TModalRun RunWithModal(const std::function<void()>& trigger,
                       const std::function<void(TWindow&)>& act, int timeoutMs = 5000) {
    TModalRun run;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* window = qobject_cast<TWindow*>(QApplication::activeModalWidget());
        if (!window || run.Acted)
            return;
        run.Acted = true;
        act(*window);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        run.WatchdogFired = true;
        if (QWidget* window = QApplication::activeModalWidget())
            window->close();
    });
    poll.start();
    watchdog.start(timeoutMs);
    trigger();
    return run;
}

// Answers the modal windows that open while it lives, one step each in order. A modal
// window still open at the deadline, one more than there are steps, or a step left over at
// the end fails the test; at the deadline every modal window is closed, so that a
// regression fails instead of hanging. Long work shows a progress box of its own: that is
// no step of the script.
class TModalScript {
public:
    using TStep = std::function<void(QWidget*)>;
    explicit TModalScript(std::deque<TStep> steps, int deadlineMs = 30000);
    ~TModalScript();
    TModalScript(const TModalScript&) = delete;
    TModalScript& operator=(const TModalScript&) = delete;

private:
    void Poll();

    std::deque<TStep> FSteps;
    QWidget* FLast = nullptr;
    QTimer FPoll;
    QTimer FDeadline;
};
