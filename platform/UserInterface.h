#pragma once
// The user interface services: every message box, prompt and file dialog goes through
// here, so that tests can script the answers and see every box that was shown.
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TBoxKind {
    Plain,       // message box without icon, one OK button
    Warning,     // warning icon, one OK button
    Information, // information icon, one OK button
    Error        // the application's error box
};

struct TSaveFileRequest {
    std::string Title;
    std::string FileName;             // preset file name, may be empty
    std::string Directory;            // the folder the dialog starts in; empty: not set
    std::vector<std::string> Filters; // "Name (*.EXT)" entries; empty means no filter
    int FilterIndex = 0;              // the preset entry
    std::string DefaultExtension;     // appended when the typed name has none; empty: none
    bool PromptOverwrite = true;
};

struct TSaveFileAnswer {
    std::string FileName;
    int FilterIndex = 0;
};

struct TOpenFileRequest {
    std::string Title;
    std::string Directory;            // the folder the dialog starts in; empty: not set
    std::vector<std::string> Filters; // "Name (*.EXT)" entries; empty means no filter
};

class TUserInterface {
public:
    virtual ~TUserInterface() = default;
    virtual void ShowBox(TBoxKind kind, const std::string& caption, const std::string& text) = 0;
    // A one-line text prompt with OK and Cancel; false when cancelled.
    virtual bool PromptText(const std::string& caption, const std::string& label, int maxLength,
                            std::string& value) = 0;
    virtual std::optional<TSaveFileAnswer> AskSaveFileName(const TSaveFileRequest& request) = 0;
    // The name of an existing file to open; nullopt when cancelled. Without a window
    // system there is nobody to ask, so the default answers Cancel.
    virtual std::optional<std::string> AskOpenFileName(const TOpenFileRequest& request) = 0;
    // Ends the run as soon as the message loop gets control again.
    virtual void RequestTermination() = 0;
    // Ends the process at once, without the normal shutdown.
    [[noreturn]] virtual void TerminateNow(int exitCode) = 0;
};

// The services in use; the programs install theirs at start.
TUserInterface& UI();
// Installs services (not owned); nullptr returns to the default, which writes boxes to
// standard error and refuses prompts.
void SetUI(TUserInterface* services);

// The application's title, used as the caption of plain and error boxes.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

// Convenience for the common boxes.
void ShowPlainMessage(const std::string& text);
void ShowInformation(const std::string& text);
void ShowErrorBox(const std::string& text);

// Runs an event handler as the message loop does: an error it raises is shown in the
// application's error box with its message, and the program goes on. A scripted end of
// the process (tests) passes through.
void RunHandler(const std::function<void()>& handler);
