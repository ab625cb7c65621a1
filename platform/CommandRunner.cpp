#include "CommandRunner.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// The program's file, found the way a shell would find it, or empty. Looked up before
// the process is forked, since the forked copy may do nothing but start it.
std::string FindProgram(const std::string& name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return IsExecutableFile(name) ? name : std::string{};
    const char* path = std::getenv("PATH");
    const std::string directories = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= directories.size()) {
        size_t end = directories.find(':', start);
        if (end == std::string::npos)
            end = directories.size();
        // An empty entry would mean the current directory, which is no place to take
        // programs from.
        if (end > start) {
            const std::string candidate = directories.substr(start, end - start) + "/" + name;
            if (IsExecutableFile(candidate))
                return candidate;
        }
        start = end + 1;
    }
    return {};
}

class TDescriptor {
public:
    explicit TDescriptor(int fd) : FFd(fd) {}
    ~TDescriptor() {
        if (FFd >= 0)
            close(FFd);
    }
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    int Get() const { return FFd; }

private:
    int FFd;
};

// Everything the forked processes need, prepared beforehand: between fork and exec only
// async-signal-safe calls are allowed, so nothing may be allocated there.
struct TLaunch {
    const char* Program;
    char* const* Argv;
    int NullFd;
    int OutputFd; // -1 without an output file
    const char* PartialFile;
    const char* OutputFile;
};

[[noreturn]] void RunCommand(const TLaunch& launch) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &standard, nullptr);
    dup2(launch.NullFd, STDIN_FILENO);
    dup2(launch.OutputFd >= 0 ? launch.OutputFd : launch.NullFd, STDOUT_FILENO);
    dup2(launch.NullFd, STDERR_FILENO);
    close_range(3, ~0U, 0);
    execve(launch.Program, launch.Argv, environ);
    _exit(127);
}

// Starts the command, waits for it to end and only then gives its output file its name.
[[noreturn]] void Supervise(const TLaunch& launch) {
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(SIGCHLD, &standard, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const pid_t command = fork();
    if (command == 0)
        RunCommand(launch);
    if (launch.OutputFd >= 0)
        close(launch.OutputFd);
    if (command < 0) {
        if (launch.PartialFile)
            unlink(launch.PartialFile);
        _exit(1);
    }
    int status = 0;
    while (waitpid(command, &status, 0) < 0 && errno == EINTR) {
    }
    if (launch.PartialFile)
        rename(launch.PartialFile, launch.OutputFile);
    _exit(0);
}

class TSystemCommandRunner final : public TCommandRunner {
public:
    bool StartHidden(const TCommand& command) override {
        if (command.Arguments.empty())
            return false;
        const std::string program = FindProgram(command.Arguments[0]);
        if (program.empty())
            return false;
        std::vector<std::string> arguments = command.Arguments;
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        const bool withOutput = !command.OutputFile.empty();
        const std::string partial = withOutput ? command.OutputFile + ".part" : std::string{};
        const TDescriptor nullFd(open("/dev/null", O_RDWR | O_CLOEXEC));
        const TDescriptor outputFd(
            withOutput
                ? open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600)
                : -1);
        if (nullFd.Get() < 0 || (withOutput && outputFd.Get() < 0)) {
            if (outputFd.Get() >= 0)
                unlink(partial.c_str());
            return false;
        }
        const TLaunch launch{program.c_str(),
                             argv.data(),
                             nullFd.Get(),
                             outputFd.Get(),
                             withOutput ? partial.c_str() : nullptr,
                             withOutput ? command.OutputFile.c_str() : nullptr};

        // The middle process leaves the tool's session and starts the supervisor, which
        // init adopts when the middle one ends at once: nobody has to wait for the command,
        // and no finished process is left behind unreaped.
        const pid_t middle = fork();
        if (middle < 0) {
            if (withOutput)
                unlink(partial.c_str());
            return false;
        }
        if (middle == 0) {
            setsid();
            const pid_t supervisor = fork();
            if (supervisor == 0)
                Supervise(launch);
            _exit(supervisor < 0 ? 1 : 0);
        }
        int status = 0;
        while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
        const bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!started && withOutput)
            unlink(partial.c_str());
        return started;
    }
};

TCommandRunner*& Installed() {
    static TCommandRunner* installed = nullptr;
    return installed;
}

} // namespace

TCommandRunner& CommandRunner() {
    static TSystemCommandRunner system;
    return Installed() ? *Installed() : system;
}

void SetCommandRunner(TCommandRunner* runner) {
    Installed() = runner;
}
