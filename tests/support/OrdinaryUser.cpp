/*
 * Runs check as an unprivileged user. When the process is not root it runs check directly. Under
 * root it forks, and the child drops its groups, gid and uid to NobodyId, runs check and exits 0
 * on a pass. The parent reports whether the child exited with 0.
 */
#include "OrdinaryUser.h"

#include <cerrno>
#include <exception>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

bool RunAsOrdinaryUser(const std::function<bool()>& check) {
    if (geteuid() != 0)
        return check();
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        bool passed = false;
        if (setgroups(0, nullptr) == 0 && setgid(NobodyId) == 0 && setuid(NobodyId) == 0) {
            try {
                passed = check();
            } catch (const std::exception&) {
                passed = false;
            }
        }
        _exit(passed ? 0 : 1);
    }
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error counts as a failed check.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
