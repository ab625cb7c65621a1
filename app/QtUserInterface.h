#pragma once
// The user interface services on Qt's widgets: message boxes, the one-line prompt, the
// save dialog, and the two ways of ending the run.
#include "platform/UserInterface.h"

class TQtUserInterface final : public TUserInterface {
public:
    void ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) override;
    bool PromptText(const std::string& caption, const std::string& label, int maxLength,
                    std::string& value) override;
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& request) override;
    // Ends every running event loop, the modal ones included; requested before the main
    // loop starts, it makes that loop end as soon as it starts.
    void RequestTermination() override;
    // Ends the process at once; the lock of the single-instance guard goes with it.
    [[noreturn]] void TerminateNow(int exitCode) override;

    // The application's message loop; returns its exit code.
    int RunMessageLoop();

private:
    bool FTerminationRequested = false;
};
