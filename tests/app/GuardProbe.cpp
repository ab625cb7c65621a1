// Runs the application shell with a plain main window that reports on standard output
// when it is shown and when its window state changes, and closes when standard input
// ends. "--minimized" shows it minimized.
#include "app/ApplicationShell.h"

#include <QShowEvent>
#include <QSocketNotifier>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class TProbeWindow : public QWidget {
public:
    explicit TProbeWindow(bool minimized) {
        setAttribute(Qt::WA_DeleteOnClose);
        resize(200, 100);
        if (minimized)
            setWindowState(Qt::WindowMinimized);
        auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this, input] {
            char buffer[64];
            if (read(STDIN_FILENO, buffer, sizeof(buffer)) <= 0) {
                input->setEnabled(false);
                close();
            }
        });
    }

protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        if (!event->spontaneous())
            Say(isMinimized() ? "shown minimized" : "shown normal");
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && isVisible())
            Say(isMinimized() ? "state minimized" : "state normal");
        QWidget::changeEvent(event);
    }
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool minimized = argc > 1 && std::string(argv[1]) == "--minimized";
    TStartupPlan plan = DefaultStartupPlan();
    // The guard is under test, not the club: the data modules would look for a club's
    // settings and show their boxes, which nobody answers here.
    plan.CreateToolsModule = nullptr;
    plan.CreateBaseModule = nullptr;
    plan.CreateMainWindow = [minimized] { return new TProbeWindow(minimized); };
    return RunApplication(argc, argv, std::move(plan));
}
