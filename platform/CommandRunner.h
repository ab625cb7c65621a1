#pragma once
// Outside commands started hidden and not waited for. A command is an argument list that
// goes straight to the program, never through a shell: its arguments carry server names
// and paths that come from other programs' output and shared settings, and nothing in
// them may ever run as a command of its own.
#include <string>
#include <vector>

struct TCommand {
    // The program (looked up in PATH unless it holds a "/") and its arguments; empty
    // means there is nothing to run.
    std::vector<std::string> Arguments;
    // When set, the command's standard output goes to this file. The file appears under
    // this name only once the command has ended, complete, so that whoever waits for it
    // never reads half a listing; until then it is written beside it with ".part" added.
    std::string OutputFile;
};

class TCommandRunner {
public:
    virtual ~TCommandRunner() = default;
    // Starts the command without a terminal, with no input and its other output
    // discarded, and returns at once. False when there was nothing that could be started
    // (no arguments, program not found); what the command then achieves is not reported.
    virtual bool StartHidden(const TCommand& command) = 0;
};

// The runner in use; the system's own unless one was installed.
TCommandRunner& CommandRunner();
// Installs a runner (not owned); nullptr returns to the system's.
void SetCommandRunner(TCommandRunner* runner);
