#pragma once

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `check` in a child process as an unprivileged user (when the tests run
// as root, root being allowed to read and write anything) and returns the
// child's exit status: what `check` returned, or kCannotDropPrivileges.
inline constexpr int kCannotDropPrivileges = 125;

inline int runUnprivileged(const std::function<int()>& check)
{
    const pid_t child = ::fork();
    if (child < 0) return kCannotDropPrivileges;
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(kCannotDropPrivileges);
        ::_exit(check());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : kCannotDropPrivileges;
}
