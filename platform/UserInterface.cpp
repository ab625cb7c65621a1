/*
 * Holds the process-wide user interface services. A pointer set by SetUI is used when present;
 * otherwise a console implementation writes boxes to standard error and refuses prompts. The
 * application title used as a box caption is kept here as well. The box helpers and RunHandler all
 * go through UI(), so whatever is installed at the time of the call sees every box. Function-local
 * statics give each piece of state a single instance, created on first use.
 */
#include "UserInterface.h"

#include "ScriptedUserInterface.h"

#include <cstdlib>
#include <exception>
#include <iostream>

namespace {

// Without a window system the boxes go to standard error and prompts are refused: a
// headless run must never wait for an answer nobody can give.
class TConsoleUserInterface final : public TUserInterface {
public:
    void ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) override {
        const char* prefix = kind == TBoxKind::Error     ? "error"
                             : kind == TBoxKind::Warning ? "warning"
                                                         : "note";
        // With caption "Save" and text "Disk full", an error box prints "error: Save: Disk full";
        // an empty caption drops the middle part.
        std::cerr << prefix << ": " << (caption.empty() ? "" : caption + ": ") << text << '\n';
    }
    bool PromptText(const std::string&, const std::string&, int, std::string&) override {
        return false;
    }
    std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest&) override {
        return std::nullopt;
    }
    void RequestTermination() override {}
    [[noreturn]] void TerminateNow(int exitCode) override { std::exit(exitCode); }
};

TConsoleUserInterface& ConsoleUI() {
    static TConsoleUserInterface console;
    return console;
}

// Returned by reference so that SetUI assigns the same static that UI reads.
TUserInterface*& Installed() {
    static TUserInterface* installed = nullptr;
    return installed;
}

std::string& Title() {
    static std::string title = "Vitalstep";
    return title;
}

} // namespace

TUserInterface& UI() {
    return Installed() ? *Installed() : ConsoleUI();
}

void SetUI(TUserInterface* services) {
    Installed() = services;
}

const std::string& ApplicationTitle() {
    return Title();
}

void SetApplicationTitle(const std::string& title) {
    Title() = title;
}

void ShowPlainMessage(const std::string& text) {
    UI().ShowBox(TBoxKind::Plain, ApplicationTitle(), text);
}

void ShowInformation(const std::string& text) {
    UI().ShowBox(TBoxKind::Information, "Information", text);
}

void ShowErrorBox(const std::string& text) {
    UI().ShowBox(TBoxKind::Error, ApplicationTitle(), text);
}

void RunHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ETerminated&) {
        throw;
    } catch (const std::exception& error) {
        ShowErrorBox(error.what());
    } catch (...) {
        ShowErrorBox("An unexpected error occurred.");
    }
}
