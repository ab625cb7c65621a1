#pragma once
// User interface services for tests: records every box and answers prompts and file
// dialogs from queues. Install it with TScopedScriptedUI for the length of a test.
#include "UserInterface.h"

#include <deque>
#include <stdexcept>

struct TRecordedBox {
    TBoxKind Kind;
    std::string Caption;
    std::string Text;
};

// Thrown by TerminateNow so a test can see that the process would have ended.
struct ETerminated : std::runtime_error {
    int ExitCode;
    explicit ETerminated(int code) : std::runtime_error("process terminated"), ExitCode(code) {}
};

class TScriptedUserInterface : public TUserInterface {
public:
    std::vector<TRecordedBox> Boxes;
    std::deque<std::optional<std::string>> PromptAnswers; // nullopt answers Cancel
    std::vector<std::string> PromptCaptions;
    std::vector<std::string> PromptLabels;
    std::deque<std::optional<TSaveFileAnswer>> SaveAnswers;
    std::vector<TSaveFileRequest> SaveRequests;
    std::deque<std::optional<std::string>> OpenAnswers; // nullopt answers Cancel
    std::vector<TOpenFileRequest> OpenRequests;
    int TerminationRequests = 0;

    void ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) override;
    bool PromptText(const std::string& caption, const std::string& label, int maxLength,
                    std::string& value) override;
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& request) override;
    std::optional<std::string> AskOpenFileName(const TOpenFileRequest& request) override;
    void RequestTermination() override { ++TerminationRequests; }
    [[noreturn]] void TerminateNow(int exitCode) override { throw ETerminated(exitCode); }
};

class TScopedScriptedUI {
public:
    TScopedScriptedUI() { SetUI(&Script); }
    ~TScopedScriptedUI() { SetUI(nullptr); }
    TScopedScriptedUI(const TScopedScriptedUI&) = delete;
    TScopedScriptedUI& operator=(const TScopedScriptedUI&) = delete;
    TScriptedUserInterface Script;
};
